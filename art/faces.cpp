// SPDX-License-Identifier: GPL-3.0-or-later
#include "faces.h"

#include <cmath>
#include <numbers>

namespace art {

namespace {

// Thick enough to survive on a 41-pixel button, thin enough to leave colour inside.
constexpr double kEdge = 1.5;
constexpr double kPi = std::numbers::pi;

const Rgb kWhite = hex(0xFFFFFF);

// Parts are painted in call order, so a later one covers the ink and colour of earlier ones where
// they overlap; the faces rely on that to hide joints. Shapes joined with unite before this call
// get a single ink edge around the whole.
void put(Canvas &c, const Sdf &s, Rgb fill, double edge = kEdge) { c.draw(s, fill, kInk, edge); }

// Angles are in degrees and y grows downwards, so they turn clockwise on screen: 0 is right, 90
// down and -90 up. From (16, 11) with r 5.8, -90 gives (16, 5.2).
Vec polar(Vec c, double r, double deg) {
    const double a = deg * kPi / 180.0;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// A pointed leaf between `tip1` and `tip2`, `width` across at its widest.
Sdf leafShape(Vec tip1, Vec tip2, double width) {
    // The tips must differ, because `len` divides below, and `width` must be above 0 and at most
    // the distance between the tips: past that, `offset` turns negative and the leaf comes out
    // narrower than asked.
    const double dx = tip2.x - tip1.x;
    const double dy = tip2.y - tip1.y;
    const double len = std::hypot(dx, dy);
    const double half = len / 2;
    const double sag = width / 2;
    // Two circles through both tips whose overlap is the leaf.
    const double radius = (half * half + sag * sag) / (2 * sag);
    // The centres lie this far from the midpoint, on opposite sides, so the overlap reaches radius
    // - offset = sag each way. For faceLeaf, half is 15.2 and sag 6.5, giving a radius of 21.03
    // and an offset of 14.53.
    const double offset = radius - sag;
    const Vec mid{(tip1.x + tip2.x) / 2, (tip1.y + tip2.y) / 2};
    const Vec normal{-dy / len, dx / len};
    return intersect(circle({mid.x + normal.x * offset, mid.y + normal.y * offset}, radius),
                     circle({mid.x - normal.x * offset, mid.y - normal.y * offset}, radius));
}

Sdf heartShape(Vec centre, double size, bool upsideDown) {
    // Built pointing down at size 1 around the origin, then flipped for the spade.
    const double f = upsideDown ? -1.0 : 1.0;
    // Maps the unit drawing to the canvas; only y is mirrored, as the outline is symmetrical in x.
    // The point, (0, 0.8), lands at y = 17 + 10.8 = 27.8 for face 07 and, flipped, at y = 14 - 10
    // = 4 for the spade.
    auto at = [&](double x, double y) { return Vec{centre.x + x * size, centre.y + f * y * size}; };
    const double r = 0.52 * size;
    return unite({circle(at(-0.42, -0.38), r), circle(at(0.42, -0.38), r),
                  polygon({at(-0.925, -0.2), at(0, -0.55), at(0.925, -0.2), at(0, 0.8)})});
}

// 01
void faceCircle(Canvas &c) { put(c, circle({16, 16}, 12.8), hex(0xE53935)); }

// 02
void faceSquare(Canvas &c) { put(c, box({16, 16}, 11.5, 11.5, 1.0), hex(0x1E88E5)); }

// 03
void faceTriangle(Canvas &c) { put(c, polygon({{16, 3}, {29.5, 27.5}, {2.5, 27.5}}), hex(0x43A047)); }

// 04
void faceDiamond(Canvas &c) { put(c, polygon({{16, 2}, {27, 16}, {16, 30}, {5, 16}}), hex(0xFB8C00)); }

// 05
void faceStar5(Canvas &c) { put(c, star({16, 17.3}, 14.8, 6.0, 5, -90), hex(0xFDD835)); }

// 06
void faceStar6(Canvas &c) { put(c, star({16, 16}, 14.5, 8.4, 6, -90), hex(0x00ACC1)); }

// 07
void faceHeart(Canvas &c) { put(c, heartShape({16, 17}, 13.5, false), kHeartPink); }

// 08
void facePlus(Canvas &c) {
    put(c, unite({box({16, 16}, 4.6, 13, 0.8), box({16, 16}, 13, 4.6, 0.8)}), hex(0x8E24AA));
}

// 09
void faceCrescent(Canvas &c) {
    put(c, subtract(circle({15, 16}, 13), circle({21.5, 12}, 10.5)), hex(0xFFCA28));
}

// 10
void faceArrow(Canvas &c) {
    put(c, polygon({{3, 12}, {16, 12}, {16, 4.5}, {29.5, 16}, {16, 27.5}, {16, 20}, {3, 20}}), hex(0x00897B));
}

// 11
void faceHouse(Canvas &c) {
    // Chimney and walls go before the roof, which covers the chimney's foot and the top 1.5 units
    // of the walls. Boxes take a centre and half sizes: walls and door both end at y = 29 (21.5 +
    // 7.5 and 23.5 + 5.5).
    put(c, box({23, 8}, 2, 4.5), hex(0x8D6E63));
    put(c, box({16, 21.5}, 10, 7.5), hex(0xFFCC80));
    put(c, polygon({{2, 15.5}, {16, 3}, {30, 15.5}}), hex(0xD84315));
    put(c, box({12.5, 23.5}, 3, 5.5), hex(0x6D4C41), 1.2);
    put(c, box({21.5, 20.5}, 2.8, 2.8), hex(0x81D4FA), 1.2);
}

// 12
void faceTree(Canvas &c) {
    put(c, box({16, 27}, 2.8, 3.5), hex(0x795548));
    const Rgb green = hex(0x2E7D32);
    put(c, polygon({{16, 11}, {29, 25}, {3, 25}}), green);
    put(c, polygon({{16, 6.5}, {26, 18}, {6, 18}}), green);
    put(c, polygon({{16, 2}, {23, 11.5}, {9, 11.5}}), green);
}

// 13
void faceFish(Canvas &c) {
    put(c, polygon({{19, 16}, {30, 7.5}, {27, 16}, {30, 24.5}}), hex(0xF4511E));
    put(c, ellipse({13.5, 16}, 11, 8), hex(0xFF8A65));
    put(c, polyline({{17, 10.5}, {19.5, 16}, {17, 21.5}}, 0.6), kInk, 0);
    c.fill(circle({8.5, 14}, 1.8), kInk);
}

// 14
void faceBell(Canvas &c) {
    put(c, circle({16, 26.5}, 3.2), hex(0x8D6E63));
    put(c, circle({16, 4.2}, 2.4), hex(0xFFA000));
    put(c,
        unite({circle({16, 12.5}, 8),
               polygon({{8, 12.5}, {24, 12.5}, {24.3, 19}, {28, 24}, {4, 24}, {7.7, 19}}),
               box({16, 24}, 13, 1.8, 1.5)}),
        hex(0xFFCA28));
}

// 15
void faceKey(Canvas &c) {
    const Sdf key = unite({subtract(circle({9, 16}, 7), circle({9, 16}, 2.8)), box({21.5, 16}, 8, 2.4),
                           box({24.5, 20.5}, 1.6, 3), box({28, 20}, 1.5, 2.5)});
    put(c, key, hex(0xB0BEC5));
}

// 16
void faceUmbrella(Canvas &c) {
    const Rgb handle = hex(0x5D4037);
    // Angles 0 to 180 pass through the bottom, so the arc is the hook; its left end, (19.5 - 3.5,
    // 25), is where the shaft stops.
    put(c, unite({capsule({16, 14}, {16, 25}, 1.6), arc({19.5, 25}, 3.5, 0, 180, 1.6)}), handle);
    Sdf canopy = intersect(circle({16, 17}, 14), halfPlane({2, 17}, {30, 17}));
    // Four circles 7 apart, from x = 5.5 to 26.5, scallop the lower edge. Their radius of 3.6
    // slightly exceeds half the spacing, so neighbours meet in a point at y = 16.96, just above
    // the cut at 17, with no flat stretch between them.
    for (int i = 0; i < 4; ++i)
        canopy = subtract(canopy, circle({5.5 + 7 * i, 17.8}, 3.6));
    put(c, unite({canopy, capsule({16, 1.8}, {16, 4}, 1.2)}), hex(0x7E57C2));
}

// 17
void faceLightning(Canvas &c) {
    put(c, polygon({{12.5, 2}, {23, 2}, {18.5, 12}, {25.5, 12}, {10, 30}, {13.8, 17.5}, {6.5, 17.5}}),
        hex(0xFFD600));
}

// 18
void faceDrop(Canvas &c) {
    // The polygon's side corners lie on the circle, hypot(8.2, 4.8) = 9.5 from its centre, where
    // the slanted sides run almost along the tangent; moving one shape without the other leaves a
    // kink.
    put(c, unite({circle({16, 20}, 9.5), polygon({{16, 2}, {24.2, 15.2}, {16, 20}, {7.8, 15.2}})}),
        hex(0x29B6F6));
    c.fill(arc({16, 20}, 6, 110, 160, 0.9), hex(0xE1F5FE));
}

// 19
void faceLeaf(Canvas &c) {
    // Stalk, blade and vein share the line x + y = 32. The stalk goes first so the blade covers
    // its upper end, and the vein last so that it shows.
    put(c, capsule({8, 24}, {3, 29}, 1.3), hex(0x558B2F));
    put(c, leafShape({6.5, 25.5}, {28, 4}, 13), hex(0x7CB342));
    c.fill(capsule({9, 23}, {24, 8}, 0.6), hex(0x33691E));
}

// 20
void faceFlower(Canvas &c) {
    const Rgb green = hex(0x43A047);
    put(c, capsule({16, 16}, {16, 30}, 1.5), green);
    put(c, leafShape({16.5, 26}, {27, 19.5}, 5.5), green, 1.2);
    const Vec head{16, 11};
    std::vector<Sdf> petals;
    petals.reserve(5);
    // Petals stand 72 degrees apart, starting straight up. Their centres are 6.8 from each other,
    // less than two radii (9.2), so they merge, and the small gap they leave in the middle is
    // covered by the disc of radius 3.4.
    for (int i = 0; i < 5; ++i)
        petals.push_back(circle(polar(head, 5.8, -90 + 72 * i), 4.6));
    put(c, unite(petals), hex(0xF06292));
    put(c, circle(head, 3.4), hex(0xFFD600), 1.2);
}

// 21
void faceSun(Canvas &c) {
    std::vector<Sdf> rays;
    // Each ray spans 38 of its 45 degrees, leaving 7 between neighbours. The base corners sit at
    // radius 8, within the 8.5 disc painted afterwards, so the rays seem to grow from its rim.
    for (int i = 0; i < 8; ++i) {
        const double a = 45.0 * i;
        rays.push_back(
            polygon({polar({16, 16}, 8, a - 19), polar({16, 16}, 15, a), polar({16, 16}, 8, a + 19)}));
    }
    put(c, unite(rays), hex(0xFB8C00));
    put(c, circle({16, 16}, 8.5), hex(0xFFEB3B));
}

// 22
void faceCloud(Canvas &c) {
    put(c,
        unite({circle({9.5, 18.5}, 6), circle({17.5, 13}, 8), circle({24.5, 19}, 5.5),
               box({16.5, 21}, 11, 4.5, 4.5)}),
        hex(0x90CAF9));
}

// 23
void faceMushroom(Canvas &c) {
    put(c, box({16, 22.5}, 4.8, 7, 2.5), hex(0xFFF3E0));
    put(c, intersect(ellipse({16, 17}, 14, 13), halfPlane({2, 17}, {30, 17})), hex(0xE53935));
    c.fill(circle({9.5, 12}, 2.2), kWhite);
    c.fill(circle({17.5, 8.5}, 2.4), kWhite);
    c.fill(circle({23.5, 13}, 1.8), kWhite);
    c.fill(circle({15, 14}, 1.4), kWhite);
}

// 24
void faceAnchor(Canvas &c) {
    const Sdf anchor =
        unite({subtract(circle({16, 5.5}, 3.8), circle({16, 5.5}, 1.7)), box({16, 18}, 2, 9),
               box({16, 11.5}, 7.5, 1.7, 0.8), arc({16, 16.5}, 11, 15, 165, 1.9),
               polygon({{27, 13.5}, {30, 22}, {22.5, 20.5}}), polygon({{5, 13.5}, {2, 22}, {9.5, 20.5}})});
    put(c, anchor, hex(0x3949AB));
}

// 25
void faceMug(Canvas &c) {
    const Rgb body = hex(0xEF6C00);
    put(c, arc({23, 17.5}, 5.2, -75, 75, 2), body);
    put(c, box({13.5, 18}, 9, 10, 1.8), body);
    c.fill(box({13.5, 17}, 9, 2), hex(0xFFE0B2));
    const Rgb steam = hex(0x90A4AE);
    c.fill(polyline({{10, 6}, {11.5, 4.5}, {10, 3}, {11.5, 1.5}}, 0.8), steam);
    c.fill(polyline({{16, 6}, {17.5, 4.5}, {16, 3}, {17.5, 1.5}}, 0.8), steam);
}

// 26
void faceHourglass(Canvas &c) {
    put(c, polygon({{7, 5}, {25, 5}, {17.6, 16}, {25, 27}, {7, 27}, {14.4, 16}}), hex(0xE1F5FE));
    const Rgb sand = hex(0xFFB300);
    c.fill(polygon({{10.2, 9.5}, {21.8, 9.5}, {16, 16}}), sand);
    c.fill(polygon({{16, 19.5}, {22.6, 25.5}, {9.4, 25.5}}), sand);
    c.fill(capsule({16, 16}, {16, 24}, 0.5), sand);
    const Rgb wood = hex(0x6D4C41);
    put(c, box({16, 4}, 12, 2.2, 1), wood);
    put(c, box({16, 28}, 12, 2.2, 1), wood);
}

// 27
void faceSpade(Canvas &c) {
    put(c, unite({heartShape({16, 14}, 12.5, true), polygon({{16, 18}, {21, 29.5}, {11, 29.5}})}),
        hex(0x37474F));
}

// 28
void faceClub(Canvas &c) {
    put(c,
        unite({circle({16, 8.5}, 6), circle({9, 17}, 6), circle({23, 17}, 6), circle({16, 15}, 3.5),
               polygon({{16, 14}, {21, 29.5}, {11, 29.5}})}),
        hex(0x2E7D32));
}

// 29
void faceRing(Canvas &c) {
    put(c, subtract(circle({16, 19.5}, 10.5), circle({16, 19.5}, 7)), hex(0xFFB300));
    put(c, polygon({{12, 2.5}, {20, 2.5}, {23.5, 6.5}, {16, 13}, {8.5, 6.5}}), hex(0x80DEEA));
    c.fill(polyline({{8.5, 6.5}, {23.5, 6.5}}, 0.5), kInk);
}

// 30: the hole keeps it from reading as a plain disc at a glance.
void faceNut(Canvas &c) {
    put(c, subtract(regularPolygon({16, 16}, 14.5, 6, 0), circle({16, 16}, 5.5)), hex(0xC0CA33));
}

// 31
void facePentagon(Canvas &c) { put(c, regularPolygon({16, 17}, 14.5, 5, -90), hex(0x5C6BC0)); }

// 32
void faceCrown(Canvas &c) {
    put(c, polygon({{4.5, 26}, {3, 9}, {10, 17}, {16, 5}, {22, 17}, {29, 9}, {27.5, 26}}), hex(0xFFC107));
    c.fill(box({16, 23}, 11.5, 1.2), hex(0xFF8F00));
    const Rgb jewel = hex(0xE53935);
    // The jewels are centred on three of the crown's outline points, (3, 9), (16, 5) and (29, 9);
    // move them together.
    put(c, circle({3, 9}, 2.4), jewel, 1.2);
    put(c, circle({16, 5}, 2.6), jewel, 1.2);
    put(c, circle({29, 9}, 2.4), jewel, 1.2);
}

// 33
void faceUpDownArrow(Canvas &c) {
    put(c,
        polygon({{16, 1.5},
                 {25.5, 11},
                 {19.5, 11},
                 {19.5, 21},
                 {25.5, 21},
                 {16, 30.5},
                 {6.5, 21},
                 {12.5, 21},
                 {12.5, 11},
                 {6.5, 11}}),
        hex(0xD81B60));
}

// 34
void faceBone(Canvas &c) {
    // Offset of each end's two knobs from their shared middle, along the diagonal across the
    // shaft. They end up 6 * sqrt(2) = 8.49 apart, just over two radii (8), which leaves the
    // notch; the shaft's end fills the space between.
    const double k = 3.0;
    put(c,
        unite({capsule({8.5, 23.5}, {23.5, 8.5}, 3.2), circle({7 + k, 25 + k}, 4), circle({7 - k, 25 - k}, 4),
               circle({25 + k, 7 + k}, 4), circle({25 - k, 7 - k}, 4)}),
        hex(0xF5DEB3));
}

// 35
void faceFlag(Canvas &c) {
    put(c, capsule({7, 4}, {7, 29.5}, 1.6), hex(0x5D4037));
    // Each lower point is 13 below the upper one at the same x, so the cloth keeps its height
    // along the wave.
    put(c, polygon({{8.5, 5}, {15, 3}, {21.5, 6}, {29, 4}, {29, 17}, {21.5, 19}, {15, 16}, {8.5, 18}}),
        hex(0xE53935));
    put(c, circle({7, 3.5}, 2.3), hex(0xFFC107), 1.2);
}

// 36
void faceMusic(Canvas &c) {
    // The beam's ends line up with the outer sides of the stems, x = 11 and 27.6, and each stem
    // stops at its note's centre height, so the joined outline shows no steps.
    const Sdf notes = unite({rotate(ellipse({9, 25}, 4.6, 3.4), {9, 25}, -20),
                             rotate(ellipse({23, 22}, 4.6, 3.4), {23, 22}, -20), box({12.3, 15}, 1.3, 10),
                             box({26.3, 12}, 1.3, 10), polygon({{11, 5}, {27.6, 2}, {27.6, 7}, {11, 10}})});
    put(c, notes, hex(0x5E35B1));
}

// 37
void faceEye(Canvas &c) {
    // The circles' centres are 11.5 above and below y = 16, so they overlap in a lens reaching
    // 17.5 - 11.5 = 6 each way, exactly the iris's radius: the iris touches both lids.
    put(c, intersect(circle({16, 27.5}, 17.5), circle({16, 4.5}, 17.5)), kWhite);
    put(c, circle({16, 16}, 6), hex(0x1E88E5), 1.2);
    c.fill(circle({16, 16}, 2.6), kInk);
    c.fill(circle({18, 13.8}, 1.2), kWhite);
}

// 38
void faceSpiral(Canvas &c) {
    std::vector<Vec> pts;
    const double turns = 1.75;
    const double r0 = 1.0;
    const double r1 = 12.5;
    const int steps = 90;
    // `<=` gives 91 points for 90 segments of 630 / 90 = 7 degrees, and the last lands on the full
    // radius, straight up at (16, 3.5). The cast matters: integer division would give 0 until the
    // last point.
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double a = t * turns * 2 * kPi;
        const double r = r0 + (r1 - r0) * t;
        pts.push_back({16 + r * std::cos(a), 16 + r * std::sin(a)});
    }
    put(c, polyline(pts, 2.1), hex(0x26A69A), 1.2);
}

// 39
void facePadlock(Canvas &c) {
    // The arc goes over the top from 180 to 360 degrees and ends at x = 9.5 and 22.5, where the
    // legs start. They reach y = 16 so that the body, whose top is at 13.5, covers their ends.
    put(c,
        unite({arc({16, 12}, 6.5, 180, 360, 2), capsule({9.5, 12}, {9.5, 16}, 2),
               capsule({22.5, 12}, {22.5, 16}, 2)}),
        hex(0xB0BEC5));
    put(c, box({16, 21.5}, 11, 8, 1.5), hex(0xFFB300));
    c.fill(unite({circle({16, 19.5}, 2.2), polygon({{15, 20}, {17, 20}, {18, 25.5}, {14, 25.5}})}), kInk);
}

// 40
void faceEnvelope(Canvas &c) {
    put(c, box({16, 16}, 13.5, 9.5, 1), hex(0xBBDEFB));
    c.fill(polyline({{3.5, 7.5}, {16, 18}, {28.5, 7.5}}, 0.8), kInk);
    c.fill(polyline({{3.5, 24.5}, {12.5, 15}}, 0.5), kInk);
    c.fill(polyline({{28.5, 24.5}, {19.5, 15}}, 0.5), kInk);
}

// 41
void faceApple(Canvas &c) {
    put(c, capsule({16, 11}, {17.5, 4}, 1.2), hex(0x6D4C41), 1.0);
    put(c, leafShape({18.5, 6.5}, {27.5, 3.5}, 5), hex(0x43A047), 1.2);
    put(c, unite({circle({11.5, 18}, 8.5), circle({20.5, 18}, 8.5), circle({16, 23}, 6.5)}), hex(0x9CCC65));
}

// 42
void faceSailboat(Canvas &c) {
    put(c, capsule({16, 2.5}, {16, 22}, 1.2), hex(0x5D4037), 1.0);
    put(c, polygon({{18, 3}, {18, 20}, {29, 20}}), kWhite);
    put(c, polygon({{14, 6}, {14, 20}, {4.5, 20}}), hex(0xEF5350));
    put(c, polygon({{2.5, 21.5}, {29.5, 21.5}, {25, 29}, {7, 29}}), hex(0x8D6E63));
}

// 43
void faceSnowflake(Canvas &c) {
    std::vector<Sdf> strokes;
    const Vec centre{16, 16};
    // Six arms 60 degrees apart, three strokes each. They are joined before drawing because 18
    // separate edges would run ink across every crossing.
    for (int i = 0; i < 6; ++i) {
        const double a = -90 + 60 * i;
        strokes.push_back(capsule(centre, polar(centre, 13, a), 1.6));
        const Vec fork = polar(centre, 8.2, a);
        strokes.push_back(capsule(fork, polar(fork, 4.5, a - 50), 1.4));
        strokes.push_back(capsule(fork, polar(fork, 4.5, a + 50), 1.4));
    }
    put(c, unite(strokes), hex(0x4FC3F7), 1.0);
}

// 44
void faceMagnet(Canvas &c) {
    const Rgb red = hex(0xE53935);
    // The arc is the lower half of a ring centred at y = 15, where the legs end. Arc and legs
    // share the half width of 4, so the joint is flush.
    put(c, unite({arc({16, 15}, 9, 0, 180, 4), box({7, 9}, 4, 6), box({25, 9}, 4, 6)}), red);
    const Rgb steel = hex(0xCFD8DC);
    put(c, box({7, 6}, 4, 3), steel);
    put(c, box({25, 6}, 4, 3), steel);
}

// 45
void faceCherries(Canvas &c) {
    const Rgb stem = hex(0x558B2F);
    // Both stems end at (19, 4), and their lower ends fall inside the fruit painted later.
    put(c,
        unite(
            {polyline({{9.5, 21}, {13, 11}, {19, 4}}, 1.0), polyline({{22.5, 23}, {21, 12}, {19, 4}}, 1.0)}),
        stem, 0.8);
    put(c, leafShape({19, 4.5}, {29, 7}, 5), hex(0x43A047), 1.2);
    const Rgb cherry = hex(0xC62828);
    put(c, circle({9.5, 23}, 6.3), cherry);
    put(c, circle({22.5, 24}, 6.3), cherry);
    c.fill(circle({7.5, 21}, 1.3), hex(0xFFCDD2));
    c.fill(circle({20.5, 22}, 1.3), hex(0xFFCDD2));
}

} // namespace

// The table is built on the first call, once even with several threads, and lives until the
// program ends, so the reference may be kept. Position decides the file number: faceStar6, at
// index 5, is 06. An entry inserted in the middle renumbers those after it, and the numbers above
// the functions with them.
const std::vector<Face> &faces() {
    static const std::vector<Face> all{
        {"circle", "círculo rojo", faceCircle},
        {"square", "cuadrado azul", faceSquare},
        {"triangle", "triángulo verde", faceTriangle},
        {"diamond", "rombo naranja", faceDiamond},
        {"five-point star", "estrella de cinco", faceStar5},
        {"six-point star", "estrella de seis", faceStar6},
        {"heart", "corazón", faceHeart},
        {"plus", "cruz morada", facePlus},
        {"crescent moon", "luna", faceCrescent},
        {"arrow", "flecha", faceArrow},
        {"house", "casa", faceHouse},
        {"fir tree", "abeto", faceTree},
        {"fish", "pez", faceFish},
        {"bell", "campana", faceBell},
        {"key", "llave", faceKey},
        {"umbrella", "paraguas", faceUmbrella},
        {"lightning bolt", "rayo", faceLightning},
        {"drop", "gota", faceDrop},
        {"leaf", "hoja", faceLeaf},
        {"flower", "flor", faceFlower},
        {"sun", "sol", faceSun},
        {"cloud", "nube", faceCloud},
        {"mushroom", "seta", faceMushroom},
        {"anchor", "ancla", faceAnchor},
        {"mug", "taza", faceMug},
        {"hourglass", "reloj de arena", faceHourglass},
        {"spade", "pica", faceSpade},
        {"club", "trébol", faceClub},
        {"ring", "anillo", faceRing},
        {"hex nut", "tuerca", faceNut},
        {"pentagon", "pentágono", facePentagon},
        {"crown", "corona", faceCrown},
        {"up-down arrow", "flecha doble", faceUpDownArrow},
        {"bone", "hueso", faceBone},
        {"flag", "bandera", faceFlag},
        {"music notes", "notas musicales", faceMusic},
        {"eye", "ojo", faceEye},
        {"spiral", "espiral", faceSpiral},
        {"padlock", "candado", facePadlock},
        {"envelope", "sobre", faceEnvelope},
        {"apple", "manzana", faceApple},
        {"sailboat", "velero", faceSailboat},
        {"snowflake", "copo de nieve", faceSnowflake},
        {"magnet", "imán", faceMagnet},
        {"cherries", "cerezas", faceCherries},
    };
    return all;
}

} // namespace art
