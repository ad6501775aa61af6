// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "faces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace art {

namespace {

constexpr double kPi = std::numbers::pi;

// The face shown on the front card of the program's own pictures (07, the heart).
constexpr std::size_t kShowcaseFace = 6;

// Cards in the illustrations are drawn in this local size, then scaled.
constexpr double kCardW = 32;
constexpr double kCardH = 44;
constexpr double kCardCorner = 3;

const Rgb kBackEdge = hex(0x0E1D4D);
const Rgb kBackGold = hex(0xE8B84A);
const Rgb kBackField = hex(0x1D3F9E);
const Rgb kBackLattice = hex(0x6890EA);
const Rgb kBackJewel = hex(0xC0392B);

Paint lattice(double spacing, double halfLine) {
    return [=](Vec p) {
        auto nearLine = [&](double u) {
            const double m = std::fmod(std::abs(u), spacing);
            return std::min(m, spacing - m) < halfLine;
        };
        return (nearLine(p.x + p.y) || nearLine(p.x - p.y)) ? kBackLattice : kBackField;
    };
}

// A back filling a w x h local box. Shared by the card back itself and the
// illustrations, so the game's back looks the same everywhere.
void cardBack(Canvas &c, double w, double h, double corner) {
    const Vec mid{w / 2, h / 2};
    c.fill(box(mid, w / 2, h / 2, corner), kBackEdge);
    c.fill(subtract(box(mid, w / 2 - 1.8, h / 2 - 1.8, std::max(corner - 1.5, 0.0)),
                    box(mid, w / 2 - 3.4, h / 2 - 3.4)),
           kBackGold);
    // Lines run through the centre so the pattern is symmetric.
    const Paint pattern = lattice(5.5, 0.6);
    c.fill(box(mid, w / 2 - 3.4, h / 2 - 3.4), [&](Vec p) { return pattern({p.x - mid.x, p.y - mid.y}); });
    c.draw(polygon({{mid.x, mid.y - 8}, {mid.x + 6, mid.y}, {mid.x, mid.y + 8}, {mid.x - 6, mid.y}}),
           kBackGold, kBackEdge, 1.2);
    c.fill(polygon({{mid.x, mid.y - 3.2}, {mid.x + 2.4, mid.y}, {mid.x, mid.y + 3.2}, {mid.x - 2.4, mid.y}}),
           kBackJewel);
}

// Where a card with its centre at `centre` lands when turned by `angle` and scaled.
Placement cardPlacement(Vec centre, double angle, double scale) {
    const double a = angle * kPi / 180.0;
    const double lx = kCardW / 2 * scale;
    const double ly = kCardH / 2 * scale;
    return {
        {centre.x - (lx * std::cos(a) - ly * std::sin(a)), centre.y - (lx * std::sin(a) + ly * std::cos(a))},
        angle,
        scale};
}

Sdf cardOutline() { return box({kCardW / 2, kCardH / 2}, kCardW / 2, kCardH / 2, kCardCorner); }

void cardShadow(Canvas &c, Placement p, double drop) {
    p.origin.x += drop;
    p.origin.y += drop;
    c.setPlacement(p);
    c.shadow(cardOutline(), 2.5 / p.scale, 0.35);
}

void illustratedBack(Canvas &c, const Placement &p) {
    cardShadow(c, p, 1.2);
    c.setPlacement(p);
    cardBack(c, kCardW, kCardH, kCardCorner);
    c.resetPlacement();
}

void illustratedFront(Canvas &c, const Placement &p) {
    cardShadow(c, p, 1.2);
    c.setPlacement(p);
    c.draw(cardOutline(), kFaceBackground, kInk, 1.3);
    // The face is drawn in its own 32-unit box, centred on the card.
    const double faceScale = 0.85;
    c.setPlacement(p.then({{(kCardW - 32 * faceScale) / 2, (kCardH - 32 * faceScale) / 2}, 0, faceScale}));
    faces()[kShowcaseFace].draw(c);
    c.resetPlacement();
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s(buf);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string num4(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

std::string colour(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", unsigned(std::lround(c.r * 255)),
                  unsigned(std::lround(c.g * 255)), unsigned(std::lround(c.b * 255)));
    return buf;
}

} // namespace

void drawCardBack(Canvas &c) { cardBack(c, c.width(), c.height(), 0); }

void drawMatched(Canvas &c) {
    const double w = c.width();
    const double h = c.height();
    c.fill(box({w / 2, h / 2}, w / 2, h / 2), hex(0xDDF3DD));
    c.fill(subtract(box({w / 2, h / 2}, w / 2, h / 2), box({w / 2, h / 2}, w / 2 - 1.5, h / 2 - 1.5)),
           hex(0x8FD19A));
    c.draw(polyline({{7, 16.5}, {13.2, 23}, {25.5, 9}}, 3.4), hex(0x22A845), hex(0x14532D), 1.4);
}

void drawForfeited(Canvas &c) {
    const double w = c.width();
    const double h = c.height();
    c.fill(box({w / 2, h / 2}, w / 2, h / 2), hex(0xF9DADA));
    c.fill(subtract(box({w / 2, h / 2}, w / 2, h / 2), box({w / 2, h / 2}, w / 2 - 1.5, h / 2 - 1.5)),
           hex(0xE89A9A));
    c.draw(unite({capsule({8.5, 8.5}, {23.5, 23.5}, 3.4), capsule({23.5, 8.5}, {8.5, 23.5}, 3.4)}),
           hex(0xD32F2F), hex(0x6B0F0F), 1.4);
}

void drawLevel(Canvas &c, Level level) {
    // Round, square, pointed: the harder the level, the sharper the badge.
    Sdf shape;
    Rgb colourFill;
    switch (level) {
    case Level::Easy:
        shape = circle({16, 16}, 13.5);
        colourFill = hex(0x2FA84F);
        break;
    case Level::Medium:
        shape = box({16, 16}, 12.5, 12.5, 1.5);
        colourFill = hex(0xFFB300);
        break;
    case Level::Hard:
        shape = polygon({{16, 1.5}, {30.5, 28.5}, {1.5, 28.5}});
        colourFill = hex(0xE53935);
        break;
    }
    // A dark edge with a white rim inside keeps the badge readable on light and dark menus alike.
    c.draw(shape, colourFill, kInk, 1.4);
    c.draw(offset(shape, -1.4), colourFill, hex(0xFFFFFF), 1.3);
}

void drawAbout(Canvas &c) {
    illustratedBack(c, cardPlacement({20, 27.5}, -13, 0.72));
    illustratedFront(c, cardPlacement({35, 26}, 9, 0.72));
}

void drawReset(Canvas &c) {
    // A clockwise arrow going round: start the table over.
    const Vec centre{8, 9};
    const double r = 4.6;
    const Vec end{centre.x, centre.y - r}; // at the top, heading right
    const Sdf head = polygon({{end.x - 0.3, end.y - 3.6}, {end.x + 4.6, end.y}, {end.x - 0.3, end.y + 3.6}});
    c.draw(unite({arc(centre, r, 15, 270, 1.35), head}), hex(0x2F7FE0), hex(0x0D3B7A), 0.75);
}

void drawWindowIcon(Canvas &c) {
    illustratedBack(c, cardPlacement({10.9, 16.5}, -16, 0.5));
    illustratedFront(c, cardPlacement({21.3, 15.5}, 12, 0.5));
}

std::string appIconSvg() {
    // The same two cards as the window icon, as vectors for any size. Only
    // plain shapes and one matrix per card, so even minimal SVG renderers
    // (icon themes, Qt's SVG Tiny) draw it right.
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
    s += "  <title>Brivanta Memory</title>\n";

    auto matrix = [](double cx, double cy, double angle) {
        const double a = angle * kPi / 180.0;
        const double co = std::cos(a);
        const double si = std::sin(a);
        const double e = cx - (co * kCardW / 2 - si * kCardH / 2);
        const double f = cy - (si * kCardW / 2 + co * kCardH / 2);
        return "matrix(" + num4(co) + " " + num4(si) + " " + num4(-si) + " " + num4(co) + " " + num4(e) +
               " " + num4(f) + ")";
    };
    auto card = [&](double cx, double cy, double angle, const std::string &body) {
        s += "  <g transform=\"" + matrix(cx, cy, angle) + "\">\n";
        s += "    <rect x=\"1.5\" y=\"1.5\" width=\"" + num(kCardW) + "\" height=\"" + num(kCardH) +
             "\" rx=\"" + num(kCardCorner) + "\" fill=\"#000000\" fill-opacity=\"0.25\"/>\n";
        s += body;
        s += "  </g>\n";
    };

    // The field of the back, with the lattice lines clipped to it by hand.
    const double x0 = 3.4;
    const double y0 = 3.4;
    const double x1 = kCardW - 3.4;
    const double y1 = kCardH - 3.4;
    const Vec mid{kCardW / 2, kCardH / 2};
    std::string lines;
    for (int dir = -1; dir <= 1; dir += 2) {
        // Lines y - mid.y = dir * (x - mid.x) + k, k a multiple of the spacing along the axis.
        const double step = 5.5;
        for (int i = -12; i <= 12; ++i) {
            const double k = i * step;
            std::vector<Vec> hits;
            auto yAt = [&](double x) { return mid.y + dir * (x - mid.x) + k; };
            auto xAt = [&](double y) { return mid.x + (y - mid.y - k) / dir; };
            for (double x : {x0, x1})
                if (const double y = yAt(x); y >= y0 && y <= y1)
                    hits.push_back({x, y});
            for (double y : {y0, y1})
                if (const double x = xAt(y); x > x0 && x < x1)
                    hits.push_back({x, y});
            if (hits.size() < 2)
                continue;
            // Appended piece by piece: g++ 12 at -O3 warns (wrongly) about "M" + std::string.
            for (const std::string &piece :
                 {std::string("M"), num(hits[0].x), std::string(" "), num(hits[0].y), std::string("L"),
                  num(hits[1].x), std::string(" "), num(hits[1].y)})
                lines += piece;
        }
    }

    std::string back;
    back += "    <rect width=\"" + num(kCardW) + "\" height=\"" + num(kCardH) + "\" rx=\"" +
            num(kCardCorner) + "\" fill=\"" + colour(kBackEdge) + "\"/>\n";
    back += "    <rect x=\"2.6\" y=\"2.6\" width=\"" + num(kCardW - 5.2) + "\" height=\"" +
            num(kCardH - 5.2) + "\" fill=\"" + colour(kBackField) + "\" stroke=\"" + colour(kBackGold) +
            "\" stroke-width=\"1.6\"/>\n";
    back += "    <path d=\"" + lines + "\" stroke=\"" + colour(kBackLattice) + "\" stroke-width=\"0.85\"/>\n";
    back += "    <path d=\"M16 14L22 22L16 30L10 22Z\" fill=\"" + colour(kBackGold) + "\" stroke=\"" +
            colour(kBackEdge) + "\" stroke-width=\"1.2\"/>\n";
    back += "    <path d=\"M16 18.8L18.4 22L16 25.2L13.6 22Z\" fill=\"" + colour(kBackJewel) + "\"/>\n";

    std::string front;
    front += "    <rect x=\"0.65\" y=\"0.65\" width=\"" + num(kCardW - 1.3) + "\" height=\"" +
             num(kCardH - 1.3) + "\" rx=\"" + num(kCardCorner) + "\" fill=\"" + colour(kFaceBackground) +
             "\" stroke=\"" + colour(kInk) + "\" stroke-width=\"1.3\"/>\n";
    // The heart of face 07: two lobes and a point, 11.5 units from centre to side.
    front +=
        "    <path transform=\"matrix(11.5 0 0 11.5 16 23)\" d=\"M0 0.8L-0.908 -0.2A0.52 0.52 0 0 1 0 -0.687"
        "A0.52 0.52 0 0 1 0.908 -0.2Z\" fill=\"" +
        colour(kHeartPink) + "\" stroke=\"" + colour(kInk) +
        "\" stroke-width=\"0.11\" stroke-linejoin=\"round\"/>\n";

    card(22, 33, -14, back);
    card(40, 31, 10, front);
    s += "</svg>\n";
    return s;
}

} // namespace art
