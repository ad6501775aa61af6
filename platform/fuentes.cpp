// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuentes.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace brivanta {

namespace {

std::string escaparXml(const std::string &texto) {
    std::string r;
    for (const char c : texto) {
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        default:
            r += c;
        }
    }
    return r;
}

// Every file must have been read as a font: a folder without a usable cache is scanned, and a
// damaged file is then left out rather than reported.
bool contieneTodos(FcConfig *config, const std::vector<std::string> &ficheros) {
    std::set<std::filesystem::path> leidos;
    if (const FcFontSet *fuentes = FcConfigGetFonts(config, FcSetSystem)) {
        for (int i = 0; i < fuentes->nfont; ++i) {
            FcChar8 *fichero = nullptr;
            if (FcPatternGetString(fuentes->fonts[i], FC_FILE, 0, &fichero) == FcResultMatch)
                leidos.insert(
                    std::filesystem::path(reinterpret_cast<const char *>(fichero)).lexically_normal());
        }
    }
    for (const auto &f : ficheros)
        if (!leidos.contains(std::filesystem::path(f).lexically_normal()))
            return false;
    return true;
}

} // namespace

FcConfig *configuracionFuentes(const std::vector<std::string> &ficheros, const std::string &cache) {
    std::set<std::string> carpetas;
    for (const auto &f : ficheros) {
        std::error_code e;
        if (!std::filesystem::is_regular_file(f, e))
            return nullptr;
        carpetas.insert(std::filesystem::path(f).parent_path().string());
    }

    // What a stock system's rule files give these faces; "append", as they do, so a desktop's
    // own setting on the request still wins.
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    for (const auto &c : carpetas)
        xml += "<dir>" + escaparXml(c) + "</dir>";
    // Only the files named, not their neighbours: every lookup compares the request with each
    // font the configuration holds.
    xml += "<selectfont><acceptfont>";
    for (const auto &f : ficheros)
        xml += "<pattern><patelt name=\"file\"><string>" + escaparXml(f) + "</string></patelt></pattern>";
    xml += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont>";
    xml += "<cachedir>" + escaparXml(cache) + "</cachedir>";
    xml += "<cachedir prefix=\"xdg\">fontconfig</cachedir>";
    xml += "<match target=\"pattern\">"
           "<edit name=\"antialias\" mode=\"append\"><bool>true</bool></edit>"
           "<edit name=\"hintstyle\" mode=\"append\"><const>hintslight</const></edit>"
           "<edit name=\"lcdfilter\" mode=\"append\"><const>lcddefault</const></edit>"
           "</match></fontconfig>";

    FcConfig *config = FcConfigCreate();
    if (!config)
        return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config) || !contieneTodos(config, ficheros)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

std::vector<std::string> ficherosPropios() {
#if defined(BRIVANTA_FUENTE_SANS) && defined(BRIVANTA_FUENTE_SANS_NEGRITA) && defined(BRIVANTA_FUENTE_COMIC)
    std::vector<std::string> ficheros = {BRIVANTA_FUENTE_SANS, BRIVANTA_FUENTE_SANS_NEGRITA,
                                         BRIVANTA_FUENTE_COMIC};
#if defined(BRIVANTA_FUENTE_RESPALDO) && defined(BRIVANTA_FUENTE_RESPALDO_NEGRITA)
    // A face with a glyph for what the three lack (U+FFFD above all): no request names it, so it
    // only fills in missing characters. Left out if it is gone.
    std::error_code e;
    for (const char *f : {BRIVANTA_FUENTE_RESPALDO, BRIVANTA_FUENTE_RESPALDO_NEGRITA})
        if (std::filesystem::is_regular_file(f, e))
            ficheros.emplace_back(f);
#endif
    return ficheros;
#else
    return {};
#endif
}

bool usarFuentesPropias() {
#if defined(BRIVANTA_CACHE_FUENTES)
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH"))
        return false;
    const std::vector<std::string> ficheros = ficherosPropios();
    if (ficheros.empty())
        return false;
    FcConfig *config = configuracionFuentes(ficheros, BRIVANTA_CACHE_FUENTES);
    if (!config)
        return false;
    const bool hecho = FcConfigSetCurrent(config);
    // The library holds its own reference to the current configuration.
    FcConfigDestroy(config);
    return hecho;
#else
    return false;
#endif
}

} // namespace brivanta
