// SPDX-License-Identifier: GPL-3.0-or-later
// brivanta-art GRAPHICS_DIR EMBEDDED_DIR
//
// Draws every picture the game uses. Run by the build, so the pictures always
// match the code and no binary art lives in the repository.
#include "baraja.h"
#include "caras.h"
#include "faces.h"
#include "imagefile.h"
#include "pictures.h"
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace art;
namespace baraja = brivanta::baraja;

namespace {

void makeDir(const fs::path &dir) {
    // The error_code overload reports failure without throwing, so the exception below can name
    // the directory and the cause. A directory that already exists is not an error, and rebuilding
    // into the same place works.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw std::runtime_error("cannot create directory " + dir.string() + ": " + ec.message());
}

// Silhouette pixels that touch the background.
using Outline = std::vector<std::pair<int, int>>;

// Collects the inked pixels that have at least one of their four side neighbours not inked. It
// counts canvas pixels rather than units, so a denser canvas gives a longer outline and larger
// gaps.
Outline outline(const Canvas &c) {
    const int w = c.pixelWidth();
    const int h = c.pixelHeight();
    // Rounded the same way Canvas::pixel rounds its channels, so an untouched background pixel
    // differs from this by exactly zero.
    const Pixel bg{std::uint8_t(std::lround(kFaceBackground.r * 255)),
                   std::uint8_t(std::lround(kFaceBackground.g * 255)),
                   std::uint8_t(std::lround(kFaceBackground.b * 255)), 255};
    auto ink = [&](int x, int y) {
        // Beyond the canvas counts as background. A shape that runs to the edge still gets an
        // outline there, and pixel(), which has no range check, is never asked for a pixel it
        // lacks.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        const Pixel p = c.pixel(x, y);
        // The three channel differences are added up, so faint edge pixels stay background: 30 off
        // in each channel makes 90 and is ignored, 33 off makes 99 and is ink.
        return std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 96;
    };
    Outline o;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y) && !(ink(x - 1, y) && ink(x + 1, y) && ink(x, y - 1) && ink(x, y + 1)))
                o.emplace_back(x, y);
    return o;
}

// Mean distance from each edge pixel of `a` to the nearest edge pixel of `b`.
double meanGap(const Outline &a, const Outline &b) {
    // Avoids dividing by zero, and makes a blank face fail: its gap to any other face is 0 in both
    // directions, which is below kMinGap.
    if (a.empty() || b.empty())
        return 0;
    double total = 0;
    for (auto [ax, ay] : a) {
        int best = 1 << 30;
        for (auto [bx, by] : b)
            best = std::min(best, (ax - bx) * (ax - bx) + (ay - by) * (ay - by));
        // Candidates are compared as whole squared distances, so the root is taken just once for
        // each pixel of `a`.
        total += std::sqrt(double(best));
    }
    return total / double(a.size());
}

// Players must be able to tell faces apart by outline alone, so refuse to
// ship two faces whose outlines nearly coincide.
void checkFacesDistinct(const std::vector<Canvas> &drawn) {
    constexpr double kMinGap = 0.6; // pixels, averaged along the outline
    std::vector<Outline> outlines;
    outlines.reserve(drawn.size());
    for (const Canvas &c : drawn)
        outlines.push_back(outline(c));
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        for (std::size_t j = i + 1; j < outlines.size(); ++j) {
            // One direction alone is not enough. If one outline is a plain ring and the other the
            // same ring plus a dot, every pixel of the first lies on the second and that gap is 0;
            // only the reverse gap sees the dot. The larger of the two counts.
            const double gap = std::max(meanGap(outlines[i], outlines[j]), meanGap(outlines[j], outlines[i]));
            // The indices also look up names in faces(), so `drawn` must hold the faces in that
            // same order.
            if (gap < kMinGap)
                throw std::runtime_error(std::string("faces '") + faces()[i].name + "' and '" +
                                         faces()[j].name + "' have almost the same outline");
        }
    }
}

// What the faces show, for a screen reader, and that the whole set is the game's own.
std::string facesText() {
    // Checked before the names are copied, so that a face added or removed without changing kCaras
    // stops the run.
    if (faces().size() != std::size_t(baraja::kCaras))
        throw std::logic_error("the set needs " + std::to_string(baraja::kCaras) + " faces, " +
                               std::to_string(faces().size()) + " are drawn");
    baraja::Caras caras;
    caras.origen = baraja::Caras::Origen::Juego;
    caras.propias = baraja::kCaras;
    // Names go in from slot 1, matching the picture files, whose numbers also start at 1.
    for (std::size_t i = 0; i < faces().size(); ++i)
        caras.nombres[i + 1] = faces()[i].spoken;
    return baraja::textoCaras(caras);
}

void writeGraphics(const fs::path &dir) {
    makeDir(dir);

    for (const int density : baraja::kDensidades) {
        // The canvases are kept until the whole set is drawn, because the outline check compares
        // each face with every other before any of this density is written.
        std::vector<Canvas> drawn;
        for (const Face &face : faces()) {
            Canvas c(baraja::kLado, baraja::kLado, kFaceBackground, density);
            face.draw(c);
            drawn.push_back(std::move(c));
        }
        // Told apart at the size the game requires; the denser copies are the same shapes.
        if (density == 1)
            checkFacesDistinct(drawn);
        for (std::size_t i = 0; i < drawn.size(); ++i)
            writeFile(dir / baraja::conDensidad(baraja::nombreCara(int(i) + 1), density),
                      encodeBmp(drawn[i]));

        // Each mark covers its whole canvas itself, so the background given below does not show
        // through.
        const struct {
            void (*draw)(Canvas &);
            std::string_view name;
        } marks[] = {{drawCardBack, baraja::kMarcas[0]},
                     {drawMatched, baraja::kMarcas[1]},
                     {drawForfeited, baraja::kMarcas[2]}};
        for (const auto &mark : marks) {
            Canvas c(baraja::kLado, baraja::kLado, kFaceBackground, density);
            mark.draw(c);
            writeFile(dir / baraja::conDensidad(mark.name, density), encodeBmp(c));
        }

        const struct {
            Level level;
            std::string_view name;
        } icons[] = {{Level::Easy, baraja::kIconosNivel[0]},
                     {Level::Medium, baraja::kIconosNivel[1]},
                     {Level::Hard, baraja::kIconosNivel[2]}};
        for (const auto &icon : icons) {
            // With no Rgb argument this picks the transparent constructor, so the icon keeps clear
            // surroundings. Passing a colour here would give it an opaque square.
            Canvas c(baraja::kLado, baraja::kLado, density);
            drawLevel(c, icon.level);
            writeFile(dir / baraja::conDensidad(icon.name, density), encodeIco(c));
        }
    }

    writeFile(dir / baraja::kFicheroCaras, facesText());
}

void writeEmbedded(const fs::path &dir) {
    makeDir(dir);

    for (const int density : baraja::kDensidades) {
        // Named as the set's pictures are: "facil@2x.bmp" beside "facil.bmp".
        const auto name = [density](std::string_view plain) { return baraja::conDensidad(plain, density); };
        const struct {
            Level level;
            std::string_view name;
        } levels[] = {
            {Level::Easy, "facil.bmp"}, {Level::Medium, "intermedio.bmp"}, {Level::Hard, "dificil.bmp"}};
        for (const auto &l : levels) {
            // Same badge as the icon, but on an opaque button colour, so the smoothed edges are
            // already mixed with what will surround them.
            Canvas c(baraja::kLado, baraja::kLado, kButtonFace, density);
            drawLevel(c, l.level);
            writeFile(dir / name(l.name), encodeBmp(c));
        }

        // The size is in units and belongs to the coordinates inside drawAbout; density alone
        // changes the pixel count.
        Canvas about(55, 53, kButtonFace, density);
        drawAbout(about);
        writeFile(dir / name("acerca.bmp"), encodeBmp(about));

        Canvas reset(16, 16, kButtonFace, density);
        drawReset(reset);
        writeFile(dir / name("resetear.bmp"), encodeBmp(reset));
        // Greys the canvas in place, so the enabled picture has to be written before this line.
        reset.greyOut(kButtonFace, 0.45);
        writeFile(dir / name("resetear_off.bmp"), encodeBmp(reset));

        Canvas icon(baraja::kLado, baraja::kLado, kButtonFace, density);
        drawWindowIcon(icon);
        writeFile(dir / name("icono.bmp"), encodeBmp(icon));
    }

    // A vector picture serves any size, so it is written once, outside the density loop.
    writeFile(dir / "icono.svg", appIconSvg());
}

} // namespace

int main(int argc, char **argv) {
    // Exit status 2 means wrong usage and 1 means drawing or writing failed, so a build step can
    // stop on either.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GRAPHICS_DIR EMBEDDED_DIR\n", argc > 0 ? argv[0] : "brivanta-art");
        return 2;
    }
    // Failures in the helpers arrive here as exceptions. If the first call throws, the second
    // never runs, and files already written stay where they are.
    try {
        writeGraphics(argv[1]);
        writeEmbedded(argv[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "brivanta-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
