// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own font configuration must draw exactly what the system's would: the same font
// file for every face the windows ask for, with the same rendering settings.
#include "fuentes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Liberar {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using Config = std::unique_ptr<FcConfig, Liberar>;
using Patron = std::unique_ptr<FcPattern, Liberar>;

// Scans land in a folder of the test's own, never in the system's cache.
class Fuentes : public ::testing::Test {
protected:
    void SetUp() override {
        raiz_ = fs::temp_directory_path() / ("brivanta-fuentes-" + std::to_string(::getpid()));
        fs::create_directories(raiz_ / "cache");
    }
    void TearDown() override { fs::remove_all(raiz_); }
    std::string cache() const { return (raiz_ / "cache").string(); }
    fs::path raiz_;
};

// What a font engine asks for: the face, then the settings of the font matched for it.
Patron emparejar(FcConfig *config, const char *familia, int pixeles, bool negrita) {
    Patron p(FcPatternCreate());
    FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(familia));
    FcPatternAddDouble(p.get(), FC_PIXEL_SIZE, pixeles);
    FcPatternAddInteger(p.get(), FC_WEIGHT, negrita ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    FcResult r = FcResultNoMatch;
    return Patron(FcFontMatch(config, p.get(), &r));
}

std::string valor(const FcPattern *p, const char *propiedad) {
    FcValue v;
    if (FcPatternGet(p, propiedad, 0, &v) != FcResultMatch)
        return "(none)";
    switch (v.type) {
    case FcTypeString:
        return reinterpret_cast<const char *>(v.u.s);
    case FcTypeBool:
        return v.u.b ? "true" : "false";
    case FcTypeInteger:
        return std::to_string(v.u.i);
    case FcTypeDouble:
        return std::to_string(v.u.d);
    default:
        return "(other)";
    }
}

// With the face that fills in missing characters too: no face the windows ask for may change.
TEST_F(Fuentes, CadaTipoDeLasVentanasCoincideConElDelSistema) {
    Config propia(brivanta::configuracionFuentes(brivanta::ficherosPropios(), cache()));
    ASSERT_NE(propia, nullptr);
    Config sistema(FcInitLoadConfigAndFonts());
    ASSERT_NE(sistema, nullptr);

    struct Cara {
        const char *familia;
        int pixeles;
        bool negrita;
    };
    const Cara caras[] = {
        {"Liberation Sans", 11, false}, {"Liberation Sans", 12, false}, {"Liberation Sans", 15, false},
        {"Liberation Sans", 16, false}, {"Liberation Sans", 20, false}, {"Liberation Sans", 32, false},
        {"Liberation Sans", 15, true},  {"Liberation Sans", 16, true},  {"Liberation Sans", 27, true},
        {"Comic Neue", 25, false},      {"Comic Neue", 27, false}};
    const char *propiedades[] = {FC_FILE,     FC_INDEX,      FC_ANTIALIAS, FC_HINTING,  FC_HINT_STYLE,
                                 FC_AUTOHINT, FC_LCD_FILTER, FC_RGBA,      FC_EMBOLDEN, FC_EMBEDDED_BITMAP};
    for (const Cara &c : caras) {
        SCOPED_TRACE(std::string(c.familia) + " " + std::to_string(c.pixeles) + (c.negrita ? " bold" : ""));
        const Patron nuestra = emparejar(propia.get(), c.familia, c.pixeles, c.negrita);
        const Patron suya = emparejar(sistema.get(), c.familia, c.pixeles, c.negrita);
        ASSERT_NE(nuestra, nullptr);
        ASSERT_NE(suya, nullptr);
        for (const char *p : propiedades)
            EXPECT_EQ(valor(nuestra.get(), p), valor(suya.get(), p)) << p;
    }
}

TEST_F(Fuentes, UnFicheroQueFaltaOIlegibleDejaLaConfiguracionDelSistema) {
    EXPECT_EQ(
        brivanta::configuracionFuentes({BRIVANTA_FUENTE_SANS, (raiz_ / "no-such.ttf").string()}, cache()),
        nullptr);
    // A file that is there but is no font: fontconfig leaves it out of the folder's scan.
    fs::create_directories(raiz_ / "falsa");
    std::ofstream(raiz_ / "falsa" / "LiberationSans-Regular.ttf") << "not a font";
    EXPECT_EQ(
        brivanta::configuracionFuentes({(raiz_ / "falsa" / "LiberationSans-Regular.ttf").string()}, cache()),
        nullptr);
}

TEST_F(Fuentes, UnaCarpetaConCaracteresDeMarcadoSeTomaLiteralmente) {
    const fs::path carpeta = raiz_ / "a&b<c>";
    fs::create_directories(carpeta);
    fs::copy_file(BRIVANTA_FUENTE_SANS, carpeta / "LiberationSans-Regular.ttf");
    Config config(
        brivanta::configuracionFuentes({(carpeta / "LiberationSans-Regular.ttf").string()}, cache()));
    ASSERT_NE(config, nullptr);
    const Patron p = emparejar(config.get(), "Liberation Sans", 11, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(valor(p.get(), FC_FILE), (carpeta / "LiberationSans-Regular.ttf").string());
}

} // namespace
