// SPDX-License-Identifier: GPL-3.0-or-later
// brivanta-art GRAPHICS_DIR EMBEDDED_DIR
//
// Draws every picture the game uses. Run by the build, so the pictures always
// match the code and no binary art lives in the repository.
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
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace art;

namespace {

constexpr int kCardSize = 32;

void makeDir(const fs::path &dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw std::runtime_error("cannot create directory " + dir.string() + ": " + ec.message());
}

// Silhouette pixels that touch the background.
using Outline = std::vector<std::pair<int, int>>;

Outline outline(const Canvas &c) {
    const int w = c.pixelWidth();
    const int h = c.pixelHeight();
    const Pixel bg{std::uint8_t(std::lround(kFaceBackground.r * 255)),
                   std::uint8_t(std::lround(kFaceBackground.g * 255)),
                   std::uint8_t(std::lround(kFaceBackground.b * 255)), 255};
    auto ink = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        const Pixel p = c.pixel(x, y);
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
    if (a.empty() || b.empty())
        return 0;
    double total = 0;
    for (auto [ax, ay] : a) {
        int best = 1 << 30;
        for (auto [bx, by] : b)
            best = std::min(best, (ax - bx) * (ax - bx) + (ay - by) * (ay - by));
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
            const double gap = std::max(meanGap(outlines[i], outlines[j]), meanGap(outlines[j], outlines[i]));
            if (gap < kMinGap)
                throw std::runtime_error(std::string("faces '") + faces()[i].name + "' and '" +
                                         faces()[j].name + "' have almost the same outline");
        }
    }
}

// Built by appending: g++ 12 at -O3 warns (wrongly) about "0" + std::string.
std::string twoDigits(std::size_t n) {
    std::string s(n < 10 ? "0" : "");
    s += std::to_string(n);
    return s;
}

// High-density screens get the same pictures with two and three times the pixels, named the way
// Qt looks for them: "07@2x.bmp" beside "07.bmp".
constexpr int kDensities[] = {1, 2, 3};

std::string suffix(int density) {
    if (density == 1)
        return {};
    std::string s("@");
    s += std::to_string(density);
    s += 'x';
    return s;
}

void writeGraphics(const fs::path &dir) {
    makeDir(dir);

    for (const int density : kDensities) {
        const std::string s = suffix(density);
        std::vector<Canvas> drawn;
        for (const Face &face : faces()) {
            Canvas c(kCardSize, kCardSize, kFaceBackground, density);
            face.draw(c);
            drawn.push_back(std::move(c));
        }
        // Told apart at the size the game requires; the denser copies are the same shapes.
        if (density == 1)
            checkFacesDistinct(drawn);
        for (std::size_t i = 0; i < drawn.size(); ++i)
            writeFile(dir / (twoDigits(i + 1) + s + ".bmp"), encodeBmp(drawn[i]));

        Canvas back(kCardSize, kCardSize, kFaceBackground, density);
        drawCardBack(back);
        writeFile(dir / ("incognita" + s + ".bmp"), encodeBmp(back));

        Canvas matched(kCardSize, kCardSize, kFaceBackground, density);
        drawMatched(matched);
        writeFile(dir / ("si" + s + ".bmp"), encodeBmp(matched));

        Canvas forfeited(kCardSize, kCardSize, kFaceBackground, density);
        drawForfeited(forfeited);
        writeFile(dir / ("no" + s + ".bmp"), encodeBmp(forfeited));

        const struct {
            Level level;
            const char *name;
        } icons[] = {{Level::Easy, "f"}, {Level::Medium, "m"}, {Level::Hard, "d"}};
        for (const auto &icon : icons) {
            Canvas c(kCardSize, kCardSize, density);
            drawLevel(c, icon.level);
            writeFile(dir / (icon.name + s + ".ico"), encodeIco(c));
        }
    }
}

void writeEmbedded(const fs::path &dir) {
    makeDir(dir);

    for (const int density : kDensities) {
        const std::string s = suffix(density);
        const struct {
            Level level;
            const char *name;
        } levels[] = {{Level::Easy, "facil"}, {Level::Medium, "intermedio"}, {Level::Hard, "dificil"}};
        for (const auto &l : levels) {
            Canvas c(kCardSize, kCardSize, kButtonFace, density);
            drawLevel(c, l.level);
            writeFile(dir / (l.name + s + ".bmp"), encodeBmp(c));
        }

        Canvas about(55, 53, kButtonFace, density);
        drawAbout(about);
        writeFile(dir / ("acerca" + s + ".bmp"), encodeBmp(about));

        Canvas reset(16, 16, kButtonFace, density);
        drawReset(reset);
        writeFile(dir / ("resetear" + s + ".bmp"), encodeBmp(reset));
        reset.greyOut(kButtonFace, 0.45);
        writeFile(dir / ("resetear_off" + s + ".bmp"), encodeBmp(reset));

        Canvas icon(kCardSize, kCardSize, kButtonFace, density);
        drawWindowIcon(icon);
        writeFile(dir / ("icono" + s + ".bmp"), encodeBmp(icon));
    }

    writeFile(dir / "icono.svg", appIconSvg());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GRAPHICS_DIR EMBEDDED_DIR\n", argc > 0 ? argv[0] : "brivanta-art");
        return 2;
    }
    try {
        writeGraphics(argv[1]);
        writeEmbedded(argv[2]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "brivanta-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
