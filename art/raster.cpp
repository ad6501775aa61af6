// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace art {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// 8 x 8 samples per pixel: plenty for clean edges on 32-pixel pictures, and
// the whole set still renders in well under a second. Denser canvases take
// fewer per pixel, about as many per unit, so they cost little more.
constexpr int kSamples = 8;
// Lower limit for kSamples / density: density 1 gives 8 and density 2 gives 4, while density 3
// would give 2 and is held at 4, or 16 samples a pixel.
constexpr int kMinSamples = 4;

// std::hypot guards against overflow we can never hit here, and is several times slower.
double length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// With y growing downwards a positive angle turns clockwise on screen: {1, 0} turned by 90 becomes
// {0, 1}, which points down.
Vec rotated(Vec v, double deg) {
    const double c = std::cos(deg * kDegToRad);
    const double s = std::sin(deg * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

double segmentDistance(Vec p, Vec a, Vec b) {
    const Vec pa = sub(p, a);
    const Vec ba = sub(b, a);
    const double len2 = dot(ba, ba);
    // t is how far along a->b the nearest point lies, and clamping it gives round ends. From {0,
    // 0} to {10, 0}, the point {13, 4} has t = 1.3, cut to 1, and distance 5. A segment of no
    // length is treated as a point instead of dividing by zero.
    const double t = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0, 1.0) : 0.0;
    return length({pa.x - ba.x * t, pa.y - ba.y * t});
}

// Clamped before rounding, since a value outside 0 to 1 would wrap around in a byte.
std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

// t is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range go past them.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Paint solid(Rgb c) {
    return [c](Vec) { return c; };
}

Sdf circle(Vec c, double r) {
    return [=](Vec p) { return length(sub(p, c)) - r; };
}

Sdf ellipse(Vec c, double rx, double ry) {
    // Not an exact distance, but close enough for outlines of a gently squashed circle.
    return [=](Vec p) {
        const Vec q = sub(p, c);
        const double k0 = length({q.x / rx, q.y / ry});
        const double k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
        // At the exact centre both k0 and k1 are 0 and the formula would be 0 / 0, so the depth
        // there is given directly as the shorter radius.
        if (k1 == 0)
            return -std::min(rx, ry);
        return k0 * (k0 - 1.0) / k1;
    };
}

Sdf box(Vec c, double halfW, double halfH, double corner) {
    return [=](Vec p) {
        // Measured from a box shrunk by `corner`, which is then taken off the result to grow it
        // back with round corners. With half sizes 10 and corner 2, a point 11 across and 12 down
        // from the centre gives 3 and 4, so 5 - 2 = 3.
        const double qx = std::abs(p.x - c.x) - halfW + corner;
        const double qy = std::abs(p.y - c.y) - halfH + corner;
        const double outside = length({std::max(qx, 0.0), std::max(qy, 0.0)});
        // The min term matters only inside the shrunk box, where `outside` is 0; it supplies the
        // negative depth that outlines rely on.
        return outside + std::min(std::max(qx, qy), 0.0) - corner;
    };
}

Sdf polygon(std::vector<Vec> pts) {
    return [pts = std::move(pts)](Vec p) {
        const std::size_t n = pts.size();
        // Distances stay squared until the return. There must be at least one point, and
        // neighbouring points must differ, because the edge length is divided by below.
        double best = dot(sub(p, pts[0]), sub(p, pts[0]));
        double sign = 1.0;
        // j trails i and starts at the last point, so the closing edge is included and callers
        // need not repeat the first point.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec e = sub(pts[j], pts[i]);
            const Vec w = sub(p, pts[i]);
            const double t = std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
            const Vec b{w.x - e.x * t, w.y - e.y * t};
            best = std::min(best, dot(b, b));
            // Crossing count for inside/outside, robust for concave outlines.
            const bool c1 = p.y >= pts[i].y;
            const bool c2 = p.y < pts[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            // Each edge includes one end in y and leaves out the other, so a ray passing through a
            // shared corner is not counted twice. Every crossing flips the sign, which starts as
            // outside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                sign = -sign;
        }
        return sign * std::sqrt(best);
    };
}

Sdf regularPolygon(Vec c, double r, int sides, double firstVertexDeg) {
    std::vector<Vec> pts;
    for (int i = 0; i < sides; ++i) {
        // A first vertex at -90 degrees is at the top, because y grows downwards.
        const double a = (firstVertexDeg + 360.0 * i / sides) * kDegToRad;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Sdf star(Vec c, double outer, double inner, int points, double firstTipDeg) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so the angle step is half of that between tips: five points
        // make ten vertices, 36 degrees apart.
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = (firstTipDeg + 180.0 * i / points) * kDegToRad;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Sdf capsule(Vec a, Vec b, double halfWidth) {
    return [=](Vec p) { return segmentDistance(p, a, b) - halfWidth; };
}

Sdf polyline(std::vector<Vec> pts, double halfWidth) {
    return [pts = std::move(pts), halfWidth](Vec p) {
        // Starting from the first point makes a single-point line a round dot. An empty list is
        // not allowed.
        double best = length(sub(p, pts[0]));
        for (std::size_t i = 1; i < pts.size(); ++i)
            best = std::min(best, segmentDistance(p, pts[i - 1], pts[i]));
        return best - halfWidth;
    };
}

Sdf arc(Vec c, double radius, double a0, double a1, double halfWidth) {
    const Vec e0{c.x + radius * std::cos(a0 * kDegToRad), c.y + radius * std::sin(a0 * kDegToRad)};
    const Vec e1{c.x + radius * std::cos(a1 * kDegToRad), c.y + radius * std::sin(a1 * kDegToRad)};
    return [=](Vec p) {
        const Vec q = sub(p, c);
        double a = std::atan2(q.y, q.x) / kDegToRad;
        // atan2 gives -180 to 180, so the angle is lifted into the turn that starts at a0. For an
        // arc from 15 to 270, a point at -135 becomes 225 and is on the arc. Angles are only
        // raised, so a0 should be -180 or more.
        while (a < a0)
            a += 360.0;
        double d;
        if (a <= a1)
            d = std::abs(length(q) - radius);
        else
            d = std::min(length(sub(p, e0)), length(sub(p, e1)));
        return d - halfWidth;
    };
}

Sdf halfPlane(Vec a, Vec b) {
    const Vec dir = sub(b, a);
    const double len = length(dir);
    // Screen coordinates: "left of a->b" is where the cross product is negative.
    return [=](Vec p) {
        const Vec w = sub(p, a);
        // Dividing by the length turns the cross product into a distance, so a and b must differ.
        // From {0, 0} to {10, 0}, the point {5, -3} gives -30 / 10 = -3, inside and above the line
        // on screen.
        return (dir.x * w.y - dir.y * w.x) / len;
    };
}

Sdf unite(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](Vec p) {
        // The smallest distance wins, so being inside one part is enough. The list needs at least
        // one part.
        double d = parts[0](p);
        for (std::size_t i = 1; i < parts.size(); ++i)
            d = std::min(d, parts[i](p));
        return d;
    };
}

Sdf subtract(Sdf from, Sdf cut) {
    // Negating `cut` swaps its inside and outside, so the larger value is negative only within
    // `from` and beyond `cut`. An outline therefore follows the hole's edge too.
    return [from = std::move(from), cut = std::move(cut)](Vec p) { return std::max(from(p), -cut(p)); };
}

Sdf intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec p) { return std::max(a(p), b(p)); };
}

Sdf rotate(Sdf s, Vec centre, double deg) {
    return [s = std::move(s), centre, deg](Vec p) {
        // The point is turned backwards instead of the shape forwards, which gives the same
        // picture for any shape function.
        const Vec q = rotated(sub(p, centre), -deg);
        return s({centre.x + q.x, centre.y + q.y});
    };
}

Sdf offset(Sdf s, double amount) {
    // With -1.4, a point 1 unit inside the original gets -1 + 1.4 = 0.4 and is now outside.
    return [s = std::move(s), amount](Vec p) { return s(p) - amount; };
}

Placement Placement::then(const Placement &inner) const {
    // The inner origin goes through this placement's scale and turn before being added. With
    // origin {10, 10}, scale 2 and no turn, an inner origin {3, 0} lands at {16, 10}.
    const Vec o = rotated({inner.origin.x * scale, inner.origin.y * scale}, angleDeg);
    return {{origin.x + o.x, origin.y + o.y}, angleDeg + inner.angleDeg, scale * inner.scale};
}

Vec Placement::toLocal(Vec p) const {
    // Undoes the placement in reverse order: move, turn, scale. Drawing calls this for every
    // sample, so the sine and cosine are skipped when there is no turn. The scale must not be
    // zero.
    const Vec q = angleDeg == 0 ? sub(p, origin) : rotated(sub(p, origin), -angleDeg);
    return {q.x / scale, q.y / scale};
}

Canvas::Canvas(int width, int height, int density) : Canvas(width, height, Rgb{}, density) {
    // The delegated constructor leaves opaque black, so the alpha has to be cleared here as well.
    std::fill(px_.begin(), px_.end(), Px{0, 0, 0, 0});
}

Canvas::Canvas(int width, int height, Rgb fill, int density)
    : w_(width), h_(height), density_(density), pw_(width * density), ph_(height * density),
      samples_(std::max(kMinSamples, kSamples / density)),
      px_(std::size_t(pw_) * std::size_t(ph_), Px{fill.r, fill.g, fill.b, 1}), place_(base()) {}

// Ordinary "over" blending on premultiplied values: only the new colour is multiplied by coverage.
// Half coverage on an opaque pixel leaves alpha 0.5 + 0.5 = 1, on an empty one 0.5.
void Canvas::blend(Px &dst, Rgb c, double coverage) {
    const double keep = 1.0 - coverage;
    dst.r = c.r * coverage + dst.r * keep;
    dst.g = c.g * coverage + dst.g * keep;
    dst.b = c.b * coverage + dst.b * keep;
    dst.a = coverage + dst.a * keep;
}

void Canvas::draw(const Sdf &shape, const Paint &fill, Rgb ink, double outlineWidth) {
    // Distances come back in local units; the margin below is in pixels.
    const double toPixels = place_.scale;
    for (int y = 0; y < ph_; ++y) {
        for (int x = 0; x < pw_; ++x) {
            // Pixels clearly outside are skipped; union/cut distances only ever
            // err towards the edge, so this never loses one.
            const double centreDistance = shape(place_.toLocal({x + 0.5, y + 0.5})) * toPixels;
            // A pixel's corner is about 0.71 from its centre, so 1.5 leaves room to spare.
            if (centreDistance > 1.5)
                continue;
            // Likewise, pixels deep inside need only the fill, not the edge test.
            const bool deepInside = centreDistance < -(outlineWidth * toPixels + 1.0);
            Rgb sum{};
            int hits = 0;
            for (int sy = 0; sy < samples_; ++sy) {
                for (int sx = 0; sx < samples_; ++sx) {
                    const Vec p = place_.toLocal({x + (sx + 0.5) / samples_, y + (sy + 0.5) / samples_});
                    // Any depth beyond the outline will do here; it sends the sample to the fill
                    // without calling the shape again.
                    const double d = deepInside ? -outlineWidth - 1.0 : shape(p);
                    if (d > 0)
                        continue;
                    // With outlineWidth 0 no sample that gets this far can be greater than -0, so
                    // the fill() overloads never show their ink.
                    const Rgb c = (d > -outlineWidth) ? ink : fill(p);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                    ++hits;
                }
            }
            if (hits == 0)
                continue;
            // Coverage is the share of samples hit, such as 16 of 64 for 0.25, while the colour is
            // averaged over the hits alone. Dividing the colour by all samples would darken the
            // edges.
            const double coverage = double(hits) / (samples_ * samples_);
            blend(px_[std::size_t(y) * pw_ + x], {sum.r / hits, sum.g / hits, sum.b / hits}, coverage);
        }
    }
}

void Canvas::shadow(const Sdf &shape, double softness, double opacity) {
    for (int y = 0; y < ph_; ++y) {
        for (int x = 0; x < pw_; ++x) {
            const double d = shape(place_.toLocal({x + 0.5, y + 0.5}));
            // Half strength falls on the edge itself, fading to nothing softness / 2 outside: with
            // softness 2.5, at 1.25. Both are in local units, so a scaled placement scales the
            // blur too.
            const double t = std::clamp(0.5 - d / softness, 0.0, 1.0);
            const double smooth = t * t * (3 - 2 * t);
            if (smooth > 0)
                blend(px_[std::size_t(y) * pw_ + x], Rgb{0, 0, 0}, smooth * opacity);
        }
    }
}

void Canvas::greyOut(Rgb background, double fade) {
    for (Px &p : px_) {
        if (p.a <= 0)
            continue;
        // Undoes the premultiplying so that brightness is judged on the real colour; it is put
        // back when the pixel is stored. Empty pixels were skipped above because this would divide
        // by zero.
        const Rgb c{p.r / p.a, p.g / p.a, p.b / p.a};
        // The weights add up to 1, so a neutral grey keeps its value, and a canvas filled with the
        // same grey as `background` keeps its surroundings unchanged.
        const double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        const Rgb grey = mix(Rgb{luma, luma, luma}, background, fade);
        p = Px{grey.r * p.a, grey.g * p.a, grey.b * p.a, p.a};
    }
}

// Converts back to plain colour with separate alpha. The coordinates are not checked, so callers
// must stay within the canvas.
Pixel Canvas::pixel(int x, int y) const {
    const Px &p = px_[std::size_t(y) * pw_ + x];
    if (p.a <= 0)
        return Pixel{0, 0, 0, 0};
    return Pixel{toByte(p.r / p.a), toByte(p.g / p.a), toByte(p.b / p.a), toByte(p.a)};
}

} // namespace art
