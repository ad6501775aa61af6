// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny anti-aliased rasteriser built on signed distance functions.
//
// Every shape is a function giving the signed distance to its edge (negative
// inside). That makes outlines, unions and cut-outs one-liners, and keeps the
// pictures resolution independent: the same symbol can be drawn on a 32-pixel
// card and, scaled down, on the 55-pixel about-box illustration.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Vec {
    double x = 0;
    double y = 0;
};

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// 0xRRGGBB, written the way colours are usually picked.
constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t);

using Sdf = std::function<double(Vec)>;
using Paint = std::function<Rgb(Vec)>;

Paint solid(Rgb c);

// Primitives. Angles are in degrees; y grows downwards, so positive angles turn clockwise on screen.
Sdf circle(Vec c, double r);
Sdf ellipse(Vec c, double rx, double ry);
Sdf box(Vec c, double halfW, double halfH, double corner = 0);
Sdf polygon(std::vector<Vec> pts);
Sdf regularPolygon(Vec c, double r, int sides, double firstVertexDeg);
Sdf star(Vec c, double outer, double inner, int points, double firstTipDeg);
Sdf capsule(Vec a, Vec b, double halfWidth);
Sdf polyline(std::vector<Vec> pts, double halfWidth);
// A stroked arc from a0 to a1 (a1 > a0), with round ends.
Sdf arc(Vec c, double radius, double a0, double a1, double halfWidth);
// Everything on the side of the line a->b that lies to the left when walking from a to b.
Sdf halfPlane(Vec a, Vec b);

Sdf unite(std::vector<Sdf> parts);
Sdf subtract(Sdf from, Sdf cut);
Sdf intersect(Sdf a, Sdf b);
Sdf rotate(Sdf s, Vec centre, double deg);
// Grows the shape by `amount` (shrinks it when negative).
Sdf offset(Sdf s, double amount);

// Where a picture element sits on the canvas: local coordinates are scaled,
// rotated about the local origin, then moved to `origin`.
struct Placement {
    Vec origin{0, 0};
    double angleDeg = 0;
    double scale = 1;

    Vec toLocal(Vec p) const;
    // A placement inside this one: `inner` is expressed in this placement's local units.
    Placement then(const Placement &inner) const;
};

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Width and height are in units: a card is 32 x 32 whatever the canvas's `density`, which is
// how many pixels make one unit. Drawing is in units, so a picture drawn at density 2 or 3 is
// the same picture with two or three times the pixels, for high-density screens.
class Canvas {
public:
    Canvas(int width, int height, int density = 1);           // fully transparent
    Canvas(int width, int height, Rgb fill, int density = 1); // opaque

    int width() const { return w_; }
    int height() const { return h_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }

    // Subsequent drawing happens in the placement's local coordinates.
    void setPlacement(const Placement &p) { place_ = base().then(p); }
    void resetPlacement() { place_ = base(); }

    // Fills the shape; the outermost `outlineWidth` units are painted with `ink`.
    void draw(const Sdf &shape, const Paint &fill, Rgb ink, double outlineWidth);
    void draw(const Sdf &shape, Rgb fill, Rgb ink, double outlineWidth) {
        draw(shape, solid(fill), ink, outlineWidth);
    }
    void fill(const Sdf &shape, const Paint &paint) { draw(shape, paint, Rgb{}, 0); }
    void fill(const Sdf &shape, Rgb colour) { draw(shape, solid(colour), Rgb{}, 0); }

    // A soft dark halo under the shape, fading over `softness` units.
    void shadow(const Sdf &shape, double softness, double opacity);

    // Replaces every pixel by a washed-out grey, as toolkits show disabled icons.
    void greyOut(Rgb background, double fade);

    // In pixels, from 0 to pixelWidth() - 1.
    Pixel pixel(int x, int y) const;

private:
    Placement base() const { return {{0, 0}, 0, double(density_)}; }

    struct Px {
        double r, g, b, a; // premultiplied
    };
    void blend(Px &dst, Rgb c, double coverage);

    int w_;
    int h_;
    int density_;
    int pw_;
    int ph_;
    int samples_; // per pixel and axis
    std::vector<Px> px_;
    Placement place_;
};

} // namespace art
