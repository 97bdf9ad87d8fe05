/*
 * Builds the sea floor's rocks, shells, coral and man-made finds out of flat-faced triangles,
 * picked by name and, for those that vary, by seed. BuildSeaFloorModel clears the mesh and runs
 * one builder, which adds pieces through a ModelParts bound to that mesh and shifts finished
 * pieces by the vertex index they began at. Lump, Crystal, Lathe and Ring make the shared shapes.
 * Fill comes last in a builder, because it measures what is there and rescales it. A builder draws
 * its random numbers in sequence from one generator, so an added or removed draw also changes what
 * is built after it.
 */
#include "engine/render/SeaFloorModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>

#include "engine/render/ModelParts.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Vector3 kUp(0.0f, 1.0f, 0.0f);

using Random = ModelRandom;

using Sphere = ModelSphere;

using Waves = std::array<Vector4, 6>;

// A wave keeps its direction times its frequency in xyz and its phase in w, the phase covering
// about one full turn. Across the ball the dot product in Noise runs from minus to plus the
// frequency: at 4 that is 8 radians, a little over one cycle, so higher values give finer detail.
Waves MakeWaves(Random& random, float low, float high) {
    Waves waves;
    for (Vector4& wave : waves)
        wave = Vector4(random.Direction() * random.Range(low, high), random.Range(0.0f, 6.3f));
    return waves;
}

// Smooth noise on the sphere of directions, from -1 to 1, so neighbouring facets lean together.
float Noise(Vector3 d, const Waves& waves) {
    // Averaging the sines, not just adding them, is what keeps the result within -1 to 1 whatever
    // the number of waves.
    float sum = 0.0f;
    for (const Vector4& wave : waves) sum += std::sin(glm::dot(d, Vector3(wave)) + wave.w);
    return sum / static_cast<float>(waves.size());
}

// Rodrigues' rotation formula, right-handed, with the angle in radians. The axis must have unit
// length or the result is also scaled; Turn sees to that.
Vector3 Rotate(Vector3 v, Vector3 axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c + glm::cross(axis, v) * s + axis * glm::dot(axis, v) * (1.0f - c);
}

// The columns are the turned X, Y and Z axes, so the matrix goes on the left of a vector. In a
// product of turns the right-hand one acts first. Turn({1, 0, 0}, kPi / 2) takes +Y to +Z.
glm::mat3 Turn(Vector3 axis, float angle) {
    axis = glm::normalize(axis);
    return glm::mat3(Rotate({1, 0, 0}, axis, angle), Rotate({0, 1, 0}, axis, angle),
                     Rotate({0, 0, 1}, axis, angle));
}

// The turn that takes +Y to `direction`.
glm::mat3 Aim(Vector3 direction) {
    // `direction` may have any length but zero, which cannot be normalized.
    direction = glm::normalize(direction);
    const Vector3 axis = glm::cross(kUp, direction);
    // Straight up or down the cross product vanishes and gives no axis to turn about, so up is
    // left as it is and down becomes a half turn about X.
    if (glm::length(axis) < 1e-5f) return direction.y > 0.0f ? glm::mat3(1.0f) : Turn({1, 0, 0}, kPi);
    // The dot product of +Y with a unit vector is just its y, hence the acos. Rounding can push y
    // slightly past 1, where acos gives NaN, so it is clamped first.
    return Turn(axis, std::acos(std::clamp(direction.y, -1.0f, 1.0f)));
}

// Each triangle's normal from its winding, after its corners moved.
void Renormal(ModelMesh& mesh, std::size_t from) {
    // Corners are stored three to a triangle and not shared, so `from` has to be the first corner
    // of a triangle.
    for (std::size_t i = from; i + 2 < mesh.vertices.size(); i += 3) {
        const Vector3 n = glm::cross(mesh.vertices[i + 1].position - mesh.vertices[i].position,
                                     mesh.vertices[i + 2].position - mesh.vertices[i].position);
        // A triangle with no area has no direction of its own; it keeps the normal it had instead
        // of getting NaN.
        if (glm::length(n) < 1e-12f) continue;
        for (std::size_t k = 0; k < 3; ++k) mesh.vertices[i + k].normal = glm::normalize(n);
    }
}

// Turns what was built since vertex `from` about the origin and moves it by `offset`.
void Place(ModelMesh& mesh, std::size_t from, const glm::mat3& turn, Vector3 offset) {
    // Works on everything from `from` to the end, so it must be called before the next piece is
    // added. The same turn serves for normals because it is a pure rotation. Calling it again on
    // the same range adds a second movement to the first.
    for (std::size_t i = from; i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].position = turn * mesh.vertices[i].position + offset;
        mesh.vertices[i].normal = turn * mesh.vertices[i].normal;
    }
}

// Stretches the whole model, built in metres, to fill the unit box: the scene's size is then what it shows.
void Fill(ModelMesh& mesh) {
    // Low starts high and high starts low, so the first vertex replaces both.
    Vector3 low(1e9f);
    Vector3 high(-1e9f);
    for (const ModelVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    const Vector3 centre = (low + high) * 0.5f;
    // The axes are scaled separately: a model spanning -1 to 1 in x and 0 to 1 in y gets scales
    // 0.5 and 1 and fills -0.5 to 0.5 in both. The tiny minimum avoids dividing by zero when a
    // model is flat along an axis.
    const Vector3 scale = 1.0f / glm::max(high - low, Vector3(1e-6f));
    // The clamp takes off what rounding leaves outside the box. Uneven scaling tilts the faces, so
    // the normals must be worked out again afterwards.
    for (ModelVertex& v : mesh.vertices) v.position = glm::clamp((v.position - centre) * scale, -0.5f, 0.5f);
    Renormal(mesh, 0);
}

using Paint = std::function<Vector4(Vector3 direction, Vector3 normal)>;

// A noise-displaced ball: `radii` its half sizes, `bumps` how far the noise moves its surface, points
// below `flat` (on the unit ball) pressed onto a flat underside.
void Lump(ModelParts& build, Random& random, Vector3 centre, Vector3 radii, int levels, float bumps,
          float flat, const Paint& paint, float glow = 0.0f) {
    // The points are moved once and then shared by the faces around them, so the displaced surface
    // has no cracks. The waves come from the caller's generator before `paint` makes its own draws
    // from it.
    const Sphere sphere = Icosphere(levels);
    const Waves waves = MakeWaves(random, 1.5f, 4.0f);
    std::vector<Vector3> points;
    for (const Vector3& d : sphere.points) {
        // With `bumps` at 0.25 the surface lies between 0.75 and 1.25 of the radius.
        Vector3 p = d * (1.0f + bumps * Noise(d, waves));
        // The cut is made on the unit ball before `radii` scales it, so its depth in metres is
        // `flat` times the y radius. A `flat` of -1 trims only bumps that bulge out below the
        // ball.
        p.y = std::max(p.y, flat);
        points.push_back(centre + p * radii);
    }
    for (const auto& f : sphere.faces) {
        const Vector3& a = points[static_cast<std::size_t>(f[0])];
        const Vector3& b = points[static_cast<std::size_t>(f[1])];
        const Vector3& c = points[static_cast<std::size_t>(f[2])];
        // The direction comes from the smooth ball, so patterns painted by it don't shift with the
        // bumps or the stretch. The normal handed to `paint` is that of the real, displaced face.
        const Vector3 direction = glm::normalize(sphere.points[static_cast<std::size_t>(f[0])] +
                                                 sphere.points[static_cast<std::size_t>(f[1])] +
                                                 sphere.points[static_cast<std::size_t>(f[2])]);
        const Vector3 normal = glm::cross(b - a, c - a);
        // Pressing points flat can collapse a face; it is dropped before its normal is divided by
        // zero.
        if (glm::length(normal) < 1e-12f) continue;
        build.Triangle(a, b, c, paint(direction, glm::normalize(normal)), 0.0f, 0.0f, 0.0f, glow);
    }
}

// A crystal: a `sides`-sided prism from `base` along `axis`, narrowing a little, ending in a point.
void Crystal(ModelParts& build, Vector3 base, Vector3 axis, float radius, float length, float tip, int sides,
             Vector4 color, float glow) {
    axis = glm::normalize(axis);
    // The helper only has to differ clearly from the axis, or the cross product below would shrink
    // to nothing. X takes over once the axis is within about 26 degrees of vertical.
    const Vector3 helper = std::abs(axis.y) < 0.9f ? kUp : Vector3(1, 0, 0);
    const Vector3 u = glm::normalize(glm::cross(axis, helper));
    const Vector3 w = glm::cross(axis, u);
    std::vector<Vector3> ring;
    // u, w and the axis form a right-handed set, so the ring runs anticlockwise seen from the tip.
    // The corner order of the triangles below depends on this to face outward.
    for (int i = 0; i < sides; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        ring.push_back(u * std::cos(t) + w * std::sin(t));
    }
    const Vector3 top = base + axis * length;
    const Vector3 apex = top + axis * tip;
    for (int i = 0; i < sides; ++i) {
        const Vector3& d0 = ring[static_cast<std::size_t>(i)];
        // The remainder joins the last side back to the first corner.
        const Vector3& d1 = ring[static_cast<std::size_t>((i + 1) % sides)];
        const Vector3 b0 = base + d0 * radius;
        const Vector3 b1 = base + d1 * radius;
        const Vector3 t0 = top + d0 * radius * 0.85f;
        const Vector3 t1 = top + d1 * radius * 0.85f;
        // Sides alternate between 0.8 and 1.05 brightness so the edges read clearly; with an odd
        // count the last and first side would match.
        const Vector4 side = Shade(color, 0.8f + 0.25f * static_cast<float>(i % 2));
        build.Triangle(base, b1, b0, Shade(color, 0.6f), 0, 0, 0, glow);
        build.Triangle(b0, b1, t1, side, 0, 0, 0, glow);
        build.Triangle(b0, t1, t0, side, 0, 0, 0, glow);
        build.Triangle(t0, t1, apex, Shade(color, 1.0f + 0.15f * static_cast<float>(i % 2)), 0, 0, 0, glow);
    }
}

// A solid of revolution round the Y axis through `centre`: `profile` holds (radius, height) points, going out
// along the underside, up the outside and back in over the top, so that its faces look outward. Ends that do
// not reach the axis are closed with a flat cap unless `loop` (the profile returns to its start, a ring).
void Lathe(ModelParts& build, Vector3 centre, const std::vector<Vector2>& profile, int sides,
           const std::function<Vector4(std::size_t band, int segment)>& paint, float glow = 0.0f,
           bool loop = false) {
    // The ring starts at +Z and goes towards +X, anticlockwise from above. Together with a profile
    // that climbs on the outside, this makes the faces look outward; a profile given in reverse
    // would turn them inside out.
    std::vector<Vector3> around;
    for (int i = 0; i < sides; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        around.push_back(Vector3(std::sin(t), 0.0f, std::cos(t)));
    }
    const auto at = [&](std::size_t k, int i) {
        // Segment `sides` wraps to 0, so the seam uses exactly the same corners on both sides.
        return centre + around[static_cast<std::size_t>(i % sides)] * profile[k].x +
               Vector3(0.0f, profile[k].y, 0.0f);
    };
    // The subtraction is unsigned, so the profile must not be empty. Walls are bands 0 to last -
    // 1.
    const std::size_t last = profile.size() - 1;
    for (int i = 0; i < sides; ++i) {
        // A first point on the axis needs no cap, and a looped profile has no open end. The bottom
        // cap is painted as band 0, like the first wall.
        if (!loop && profile[0].x > 0.0f)
            build.Triangle(centre + Vector3(0, profile[0].y, 0), at(0, i + 1), at(0, i), paint(0, i), 0, 0, 0,
                           glow);
        for (std::size_t k = 0; k < last; ++k) {
            const Vector4 color = paint(k, i);
            build.Triangle(at(k, i), at(k, i + 1), at(k + 1, i + 1), color, 0, 0, 0, glow);
            build.Triangle(at(k, i), at(k + 1, i + 1), at(k + 1, i), color, 0, 0, 0, glow);
        }
        // The top cap is painted as band `last`, one past the final wall, so a `paint` that looks
        // up profile points by band must allow for it.
        if (!loop && profile[last].x > 0.0f)
            build.Triangle(centre + Vector3(0, profile[last].y, 0), at(last, i), at(last, i + 1),
                           paint(last, i), 0, 0, 0, glow);
    }
}

// A ring of tube round the Y axis: `radius` to the tube's middle, `thickness` the tube's own radius.
void Ring(ModelParts& build, Vector3 centre, float radius, float thickness, int sides, Vector4 color,
          float glow = 0.0f) {
    std::vector<Vector2> profile;
    constexpr int kRound = 6;
    // Seven points for six bands: the remainder makes the last point equal the first exactly,
    // which closes the tube.
    for (int k = 0; k <= kRound; ++k) {
        // Starting at -90 degrees puts the first point at the bottom of the tube, and the next
        // ones go outward and up, the order Lathe needs.
        const float phi = -0.5f * kPi + 2.0f * kPi * static_cast<float>(k % kRound) / kRound;
        profile.push_back({radius + thickness * std::cos(phi), thickness * std::sin(phi)});
    }
    // The six bands brighten from 0.85 to 1.10. `loop` is needed because the profile starts away
    // from the axis, and Lathe would otherwise close the hole with caps.
    Lathe(
        build, centre, profile, sides,
        [&](std::size_t band, int) { return Shade(color, 0.85f + 0.05f * static_cast<float>(band)); }, glow,
        true);
}

// Draws from `random` on each call: called once, it tones a whole piece; called inside a paint
// function, it mottles the faces one by one.
Vector4 Varied(Random& random, Vector4 color, float low = 0.88f, float high = 1.1f) {
    return Shade(color, random.Range(low, high));
}

// Ore-bearing rocks: a grey-brown rock crossed by bands of its metal's colour, raised a little so they catch
// the light, with crystals (copper), plates (titanium, iron) or nuggets (gold) of it standing out of them.
void BuildOre(std::string_view kind, int seed, ModelMesh& mesh) {
    struct Look {
        std::string_view kind;
        Vector4 rock, vein, bright;
        // Crystals and nuggets take this in full and vein or specked faces take half; the plates
        // aren't given it.
        float glow;
        // How wide its two bands run (0 for none) and how many faces are specked with it.
        float band1, band2, specks;
        // Goes into the generator with the seed, so kinds sharing a seed don't share one sequence
        // of numbers.
        std::uint32_t salt;
    };
    static const std::array<Look, 4> looks = {{
        {"ore_copper",
         {0.40f, 0.35f, 0.31f, 1},
         {0.16f, 0.66f, 0.60f, 1},
         {0.30f, 0.90f, 0.80f, 1},
         0.3f,
         0.28f,
         0.2f,
         0.0f,
         0xC099},
        {"ore_iron",
         {0.40f, 0.31f, 0.27f, 1},
         {0.70f, 0.30f, 0.14f, 1},
         {0.52f, 0.27f, 0.20f, 1},
         0.0f,
         0.28f,
         0.2f,
         0.0f,
         0x1A0F},
        {"ore_titanium",
         {0.36f, 0.35f, 0.34f, 1},
         {0.62f, 0.65f, 0.71f, 1},
         {0.84f, 0.87f, 0.93f, 1},
         0.1f,
         0.28f,
         0.2f,
         0.0f,
         0x7172},
        {"ore_gold",
         {0.44f, 0.41f, 0.37f, 1},
         {0.92f, 0.70f, 0.18f, 1},
         {1.0f, 0.85f, 0.30f, 1},
         0.3f,
         0.2f,
         0.0f,
         0.1f,
         0x601D},
    }};
    // The result is used without a test for a miss, so `kind` must have a row above.
    // BuildSeaFloorModel admits only ore names found in SeaFloorModelNames, so that list and this
    // table must be changed together.
    const Look& look =
        *std::find_if(looks.begin(), looks.end(), [&](const Look& l) { return l.kind == kind; });
    Random random(seed, look.salt);
    ModelParts build{mesh};
    const Sphere sphere = Icosphere(2);
    const Waves waves = MakeWaves(random, 1.5f, 4.5f);
    const Vector3 stretch(random.Range(0.85f, 1.15f), random.Range(0.6f, 0.8f), random.Range(0.85f, 1.15f));
    const Vector3 band1 = random.Direction();
    const Vector3 band2 = random.Direction();
    const float phase1 = random.Range(0.0f, 6.3f);
    const float phase2 = random.Range(0.0f, 6.3f);
    const float rate1 = random.Range(3.0f, 4.5f);
    const float rate2 = random.Range(3.5f, 5.5f);
    // A stripe lies wherever the sine is near zero. A width of 0.28 takes in about 18 percent of
    // the phase, and a rate of 3 to 4.5 brings one to three zero crossings over the rock. A width
    // of 0 can't be met, which switches off gold's second band.
    const auto inVein = [&](Vector3 d) {
        return std::abs(std::sin(glm::dot(d, band1) * rate1 + phase1)) < look.band1 ||
               std::abs(std::sin(glm::dot(d, band2) * rate2 + phase2)) < look.band2;
    };
    std::vector<Vector3> points;
    for (const Vector3& d : sphere.points) {
        // Vein points stand out by 0.05 on top of noise of up to 0.26 either way, before the
        // stretch. The test here is on corners, while colour is decided at the middle of a face,
        // so a vein's raised edge and its coloured edge can differ by part of a face.
        Vector3 p = d * (1.0f + 0.26f * Noise(d, waves) + (inVein(d) ? 0.05f : 0.0f)) * stretch;
        // Straight down even a flat, dented rock reaches 0.74 * 0.6 = 0.444, so pressing at -0.35
        // leaves a foot to stand on.
        p.y = std::max(p.y, -0.35f);
        points.push_back(p);
    }
    struct Spot {
        Vector3 at, normal;
    };
    std::vector<Spot> spots;
    for (const auto& f : sphere.faces) {
        const Vector3& a = points[static_cast<std::size_t>(f[0])];
        const Vector3& b = points[static_cast<std::size_t>(f[1])];
        const Vector3& c = points[static_cast<std::size_t>(f[2])];
        const Vector3 direction = glm::normalize(sphere.points[static_cast<std::size_t>(f[0])] +
                                                 sphere.points[static_cast<std::size_t>(f[1])] +
                                                 sphere.points[static_cast<std::size_t>(f[2])]);
        const Vector3 cross = glm::cross(b - a, c - a);
        if (glm::length(cross) < 1e-12f) continue;
        const Vector3 normal = glm::normalize(cross);
        const bool vein = inVein(direction);
        // Gold shows as specks all over too.
        const bool speck = random.Unit() < look.specks;
        // The rock tone is drawn even for faces that then become metal. A face that is both vein
        // and speck takes the bright colour.
        Vector4 color = Varied(random, look.rock, 0.85f, 1.1f);
        float glow = 0.0f;
        if (vein || speck) {
            color = Varied(random, speck ? look.bright : look.vein, 0.9f, 1.1f);
            glow = look.glow * 0.5f;
        }
        build.Triangle(a, b, c, color, 0, 0, 0, glow);
        // Pieces grow only from vein faces that don't look noticeably downward and lie above the
        // foot, so none is placed under the rock. Specks alone don't qualify.
        if (vein && normal.y > -0.1f && (a.y + b.y + c.y) / 3.0f > -0.2f)
            spots.push_back({(a + b + c) / 3.0f, normal});
    }
    // Gives 4 to 7 pieces, or none when no face qualified, since there would be no spot to pick
    // from. The same spot can be picked more than once.
    const int count = spots.empty() ? 0 : 4 + random.Below(4);
    for (int i = 0; i < count; ++i) {
        const Spot& spot = spots[static_cast<std::size_t>(random.Below(static_cast<int>(spots.size())))];
        // Half a unit of up is added so that pieces on steep sides still rise: a sideways normal
        // ends up about 27 degrees above level.
        const Vector3 out = glm::normalize(spot.normal + kUp * 0.5f);
        const Vector4 color = Varied(random, look.bright, 0.92f, 1.08f);
        if (kind == "ore_copper") {
            // The base is sunk 0.04 into the rock so that a leaning crystal shows no gap under its
            // edge.
            Crystal(build, spot.at - out * 0.04f, out + random.Direction() * 0.25f,
                    random.Range(0.04f, 0.06f), random.Range(0.1f, 0.2f), random.Range(0.05f, 0.08f), 6,
                    color, look.glow);
        } else if (kind == "ore_titanium" || kind == "ore_iron") {
            // Angular plates of bare metal.
            const std::size_t from = mesh.vertices.size();
            // Built at the origin because Place turns about it; on the rock already, the plate
            // would swing away from its spot.
            build.Box(
                Vector3(0.0f),
                Vector3(random.Range(0.06f, 0.1f), random.Range(0.03f, 0.05f), random.Range(0.05f, 0.08f)),
                color, random.Range(0.0f, kPi));
            // The middle of the plate sits just 0.01 outside the face, so part of it stays buried
            // and it looks grown in.
            Place(mesh, from, Aim(out + random.Direction() * 0.3f), spot.at + out * 0.01f);
        } else {
            // Nuggets of gold.
            const float r = random.Range(0.05f, 0.09f);
            // The centre is 0.3 of the radius outside the surface, which leaves the rest of the
            // ball's lower part in the rock.
            Lump(
                build, random, spot.at + out * r * 0.3f, Vector3(r), 1, 0.3f, -1.0f,
                [&](Vector3, Vector3) { return color; }, look.glow);
        }
    }
    Fill(mesh);
}

// A cluster of clear six-sided crystals round a tall one, on a lump of rock.
void BuildQuartz(int seed, ModelMesh& mesh) {
    Random random(seed, 0x0A72);
    ModelParts build{mesh};
    const Vector4 clear(0.86f, 0.92f, 1.0f, 1.0f);
    const Vector4 rock(0.42f, 0.41f, 0.40f, 1.0f);
    // The underside lands at 0.02 - 0.2 * 0.1 = 0, level with the foot of the tall crystal.
    Lump(build, random, Vector3(0.0f, 0.02f, 0.0f), Vector3(0.3f, 0.1f, 0.3f), 1, 0.25f, -0.2f,
         [&](Vector3, Vector3) { return Varied(random, rock); });
    const Vector3 lean(random.Range(-0.15f, 0.15f), 1.0f, random.Range(-0.15f, 0.15f));
    Crystal(build, Vector3(0.0f), lean, 0.12f, random.Range(0.5f, 0.6f), 0.2f, 6, clear, 0.35f);
    const int others = 4 + random.Below(3);
    for (int i = 0; i < others; ++i) {
        // Even spacing with up to 0.3 of a step of jitter either way, so neighbours stay at least
        // 0.4 of a step apart. With five crystals a step is 72 degrees and the least gap about 29.
        const float angle =
            2.0f * kPi * (static_cast<float>(i) + random.Range(-0.3f, 0.3f)) / static_cast<float>(others);
        const Vector3 out(std::cos(angle), 0.0f, std::sin(angle));
        // Adding 0.4 to 0.8 of the outward direction to up leans the crystals 22 to 39 degrees
        // away from the middle.
        Crystal(build, out * random.Range(0.1f, 0.18f), out * random.Range(0.4f, 0.8f) + kUp,
                random.Range(0.05f, 0.08f), random.Range(0.15f, 0.35f), random.Range(0.07f, 0.12f), 6,
                Varied(random, clear, 0.92f, 1.0f), 0.35f);
    }
    Fill(mesh);
}

// A crust of salt on the floor with cubes of it grown on top.
void BuildSalt(int seed, ModelMesh& mesh) {
    Random random(seed, 0x5A17);
    ModelParts build{mesh};
    const Vector4 crust(0.86f, 0.85f, 0.80f, 1.0f);
    // The underside is pressed flat at 0.35 * 0.14, about 0.05 below the centre. Faces looking up
    // get the full crust colour and the sides a darker one.
    Lump(build, random, Vector3(0.0f), Vector3(0.5f, 0.14f, 0.42f), 2, 0.18f, -0.35f,
         [&](Vector3, Vector3 n) {
             return Varied(random, n.y > 0.5f ? crust : Shade(crust, 0.85f), 0.92f, 1.06f);
         });
    const int cubes = 7 + random.Below(4);
    for (int i = 0; i < cubes; ++i) {
        const float angle = random.Range(0.0f, 2.0f * kPi);
        // The square root spreads the cubes evenly over the area: a draw of 0.25 gives 0.16, half
        // the radius, and a quarter of the draws fall inside that circle, which is a quarter of
        // the disc.
        const float r = 0.32f * std::sqrt(random.Unit());
        const float half = random.Range(0.04f, 0.1f);
        const Vector4 white =
            random.Unit() < 0.25f ? Vector4(0.97f, 0.88f, 0.88f, 1) : Vector4(0.97f, 0.97f, 0.95f, 1);
        // The height rises by only half of `half`, so bigger cubes also sit deeper in the crust.
        // The 0.85 squeezes the scatter to the crust's own oval, 0.42 by 0.5.
        build.Box(Vector3(std::cos(angle) * r, 0.08f + half * 0.5f, std::sin(angle) * r * 0.85f),
                  Vector3(half), Varied(random, white, 0.95f, 1.05f), random.Range(0.0f, kPi), 0.12f);
    }
    Fill(mesh);
}

// A heap of salt about as high as it is wide: a mound of crust with cubes piled on it in layers.
void BuildSaltMound(int seed, ModelMesh& mesh) {
    Random random(seed, 0x5A18);
    ModelParts build{mesh};
    const Vector4 crust(0.86f, 0.85f, 0.80f, 1.0f);
    Lump(build, random, Vector3(0.0f), Vector3(0.45f, 0.3f, 0.42f), 2, 0.15f, -0.4f, [&](Vector3, Vector3 n) {
        return Varied(random, n.y > 0.5f ? crust : Shade(crust, 0.85f), 0.92f, 1.06f);
    });
    for (int layer = 0; layer < 3; ++layer) {
        // The layers hold 7, 5 and 3 cubes, on rings of up to 0.28, 0.17 and 0.06 at heights 0.12,
        // 0.27 and 0.42, which gives the heap its taper.
        const int cubes = 7 - 2 * layer;
        for (int i = 0; i < cubes; ++i) {
            const float angle =
                2.0f * kPi * (static_cast<float>(i) + random.Range(-0.3f, 0.3f)) / static_cast<float>(cubes);
            const float r = (0.28f - 0.11f * static_cast<float>(layer)) * random.Range(0.7f, 1.0f);
            const float half = random.Range(0.06f, 0.11f);
            const Vector4 white =
                random.Unit() < 0.25f ? Vector4(0.97f, 0.88f, 0.88f, 1) : Vector4(0.97f, 0.97f, 0.95f, 1);
            build.Box(
                Vector3(std::cos(angle) * r, 0.12f + 0.15f * static_cast<float>(layer), std::sin(angle) * r),
                Vector3(half), Varied(random, white, 0.95f, 1.05f), random.Range(0.0f, kPi), 0.12f);
        }
    }
    Fill(mesh);
}

// A boat's rubber fender along Y: a rounded barrel with grooves and a rope eye at each end.
void BuildFender(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 rubber(0.15f, 0.15f, 0.16f, 1.0f);
    const Vector4 rope(0.80f, 0.68f, 0.42f, 1.0f);
    // Runs from the axis at the bottom to the axis at the top, so Lathe adds no caps. The heights
    // must keep rising for the walls to face outward.
    std::vector<Vector2> profile = {
        {0.0f, -0.52f}, {0.09f, -0.515f}, {0.16f, -0.49f}, {0.205f, -0.44f}, {0.225f, -0.37f}};
    // A groove is 0.06 wide at the surface and 0.024 at its floor, and 0.02 deep.
    for (float y : {-0.2f, 0.0f, 0.2f}) {
        profile.push_back({0.225f, y - 0.03f});
        profile.push_back({0.205f, y - 0.012f});
        profile.push_back({0.205f, y + 0.012f});
        profile.push_back({0.225f, y + 0.03f});
    }
    // The lower end is copied out first because appending to `profile` while walking through it
    // could invalidate the iterators. Going backwards with y negated gives the upper end in rising
    // order.
    const std::vector<Vector2> bottom(profile.begin(), profile.begin() + 5);
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) profile.push_back({it->x, -it->y});
    Lathe(build, Vector3(0.0f), profile, 12, [&](std::size_t band, int segment) {
        // The grooves' floors are the bands whose both rings sit inside the barrel's surface.
        const std::size_t next = std::min(band + 1, profile.size() - 1);
        // The height test is needed because the rounded ends also have rings narrower than 0.22. A
        // groove's sloping walls touch 0.225 at one end, so they keep the plain tone.
        const bool inGroove =
            profile[band].x < 0.22f && profile[next].x < 0.22f && std::abs(profile[band].y) < 0.3f;
        const float groove = inGroove ? 0.7f : 1.0f;
        return Shade(rubber, groove * (0.9f + 0.15f * static_cast<float>(segment % 2)));
    });
    for (float end : {-1.0f, 1.0f}) {
        const std::size_t from = mesh.vertices.size();
        Ring(build, Vector3(0.0f), 0.055f, 0.016f, 10, rope);
        // The quarter turn stands the flat ring upright with its hole along Z. Its outer edge
        // reaches 0.071 from its middle, so it starts at 0.494 and bites into the barrel, which
        // ends at 0.52.
        Place(mesh, from, Turn({1, 0, 0}, 0.5f * kPi), Vector3(0.0f, end * 0.565f, 0.0f));
    }
    Fill(mesh);
}

// A brain coral: a dome ridged with winding grooves.
void BuildBrainCoral(int seed, ModelMesh& mesh) {
    Random random(seed, 0xB7A1);
    ModelParts build{mesh};
    const Vector4 ridge = Varied(random, Vector4(0.90f, 0.60f, 0.56f, 1), 0.95f, 1.05f);
    const Vector4 groove(0.58f, 0.32f, 0.38f, 1.0f);
    const Sphere sphere = Icosphere(3);
    const Waves waves = MakeWaves(random, 3.0f, 6.0f);
    // Ridges and grooves wind round the noise's contours, a few facets wide each.
    const auto maze = [&](Vector3 d) { return std::sin(Noise(d, waves) * 10.0f); };
    // Height and colour both come from `maze`, so the dark faces are also the low ones. Noise has
    // to change by about 0.63 to pass from one ridge to the next; a larger factor than 10 would
    // crowd them closer than the facets can show.
    std::vector<Vector3> points;
    for (const Vector3& d : sphere.points) {
        Vector3 p = d * (1.0f + 0.04f * maze(d));
        p.y = std::max(p.y, -0.25f);
        points.push_back(p);
    }
    for (const auto& f : sphere.faces) {
        const Vector3& a = points[static_cast<std::size_t>(f[0])];
        const Vector3& b = points[static_cast<std::size_t>(f[1])];
        const Vector3& c = points[static_cast<std::size_t>(f[2])];
        const Vector3 d = glm::normalize(sphere.points[static_cast<std::size_t>(f[0])] +
                                         sphere.points[static_cast<std::size_t>(f[1])] +
                                         sphere.points[static_cast<std::size_t>(f[2])]);
        const float m = maze(d);
        // Three tones, with a blend between -0.25 and 0.25 so ridges don't end abruptly. The
        // underside is then darkened whatever the pattern says.
        Vector4 color = m < -0.25f ? groove : m < 0.25f ? glm::mix(ridge, groove, 0.5f) : ridge;
        if (d.y < -0.2f) color = Shade(groove, 0.7f);
        build.Triangle(a, b, c, Varied(random, color, 0.94f, 1.06f));
    }
    Fill(mesh);
}

// One half of a clam's shell: a scalloped lens, its flat face (the opening) at y = 0, bulging down.
void ClamValve(ModelParts& build, Random& random, Vector4 shell, float bulge) {
    const Sphere sphere = Icosphere(2);
    std::vector<Vector3> points;
    for (const Vector3& d : sphere.points) {
        const float angle = std::atan2(d.z, d.x);
        // Seven lobes round the rim, up to 7 percent out or in, fading to nothing at the poles,
        // where the angle has no meaning. A whole number of lobes is needed for the edge to meet
        // itself where atan2 jumps from pi to -pi.
        const float scallop = 1.0f + 0.07f * std::cos(7.0f * angle) * (1.0f - std::abs(d.y));
        // The upper part of the ball is pressed to one level, 0.05 * bulge, which is 0.016 for a
        // bulge of 0.32.
        points.push_back(Vector3(d.x * 0.5f * scallop, std::min(d.y, 0.05f) * bulge, d.z * 0.42f * scallop));
    }
    for (const auto& f : sphere.faces) {
        const Vector3& a = points[static_cast<std::size_t>(f[0])];
        const Vector3& b = points[static_cast<std::size_t>(f[1])];
        const Vector3& c = points[static_cast<std::size_t>(f[2])];
        // Left unnormalized, since atan2 depends only on the ratio of z to x.
        const Vector3 d = sphere.points[static_cast<std::size_t>(f[0])] +
                          sphere.points[static_cast<std::size_t>(f[1])] +
                          sphere.points[static_cast<std::size_t>(f[2])];
        // Light and dark ribs running out from the hinge.
        const float rib = std::cos(14.0f * std::atan2(d.z, d.x));
        build.Triangle(a, b, c, Varied(random, Shade(shell, rib > 0.0f ? 1.05f : 0.82f), 0.95f, 1.05f));
    }
}

// A giant clam, its shell open a hand's breadth on a glowing blue-purple mantle.
void BuildGiantClam(ModelMesh& mesh) {
    Random random(5, 0xC1A3);
    ModelParts build{mesh};
    const Vector4 shell(0.72f, 0.73f, 0.78f, 1.0f);
    ClamValve(build, random, shell, 0.32f);
    // Marks where the second valve starts, so the two placements below leave the first one lying
    // as it is.
    std::size_t from = mesh.vertices.size();
    ClamValve(build, random, shell, 0.28f);
    // The upper half, turned over and opened about the hinge at the back.
    Place(mesh, from, Turn({0, 0, 1}, kPi), Vector3(0.0f));
    // The offset is h - T * h for the hinge h at z = -0.42, which keeps the hinge fixed during the
    // turn, plus a lift of 0.06. The front edge, 0.84 from the hinge, rises by 0.84 * sin(0.42) +
    // 0.06, about 0.40.
    Place(mesh, from, Turn({1, 0, 0}, -0.42f),
          Vector3(0.0f, 0.06f, -0.42f) - Turn({1, 0, 0}, -0.42f) * Vector3(0, 0, -0.42f));
    const Vector4 mantle(0.28f, 0.40f, 0.86f, 1.0f);
    const Vector4 spot(0.40f, 0.95f, 0.95f, 1.0f);
    // Frequencies of 9 to 14 make spots much smaller than the mantle's own bumps, which come from
    // Lump's 1.5 to 4.
    const Waves spots = MakeWaves(random, 9.0f, 14.0f);
    Lump(
        build, random, Vector3(0.0f, 0.03f, 0.04f), Vector3(0.45f, 0.07f, 0.36f), 2, 0.1f, -1.0f,
        [&](Vector3 d, Vector3) {
            return Noise(d, spots) > 0.35f ? spot : Varied(random, mantle, 0.9f, 1.1f);
        },
        0.45f);
    Fill(mesh);
}

// An old anchor lying tilted on the floor: shank, curved arms with flukes, a stock and a ring.
void BuildAnchor(ModelMesh& mesh) {
    Random random(9, 0xA7C4);
    ModelParts build{mesh};
    const Vector4 iron(0.40f, 0.29f, 0.22f, 1.0f);
    // Picks a new tone at each call: a tube gets one tone throughout, while the lumps call it per
    // face and come out mottled.
    const auto rusty = [&] { return Varied(random, iron, 0.8f, 1.12f); };
    using Ends = ModelParts::Ends;
    build.Tube(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.45f, 0.0f), 0.08f, 0.065f, 8, rusty(), 0, 0,
               Ends::Both);
    for (float side : {-1.0f, 1.0f}) {
        const std::array<Vector3, 4> arm = {Vector3(0.0f, 0.0f, 0.0f), Vector3(side * 0.32f, 0.04f, 0.0f),
                                            Vector3(side * 0.56f, 0.22f, 0.0f),
                                            Vector3(side * 0.68f, 0.5f, 0.0f)};
        // The segments taper from 0.075 to 0.045, each starting at the radius where the one before
        // it ended.
        for (std::size_t i = 0; i + 1 < arm.size(); ++i) {
            build.Tube(arm[i], arm[i + 1], 0.075f - 0.01f * static_cast<float>(i),
                       0.065f - 0.01f * static_cast<float>(i), 8, rusty(), 0, 0, Ends::Both);
            // A ball slightly thicker than the tube's end hides the wedge-shaped gap where two
            // straight segments meet at an angle.
            Lump(build, random, arm[i + 1], Vector3(0.07f - 0.01f * static_cast<float>(i)), 1, 0.1f, -1.0f,
                 [&](Vector3, Vector3) { return rusty(); });
        }
        // The fluke: a broad flat blade on the arm's end, pointing up and out.
        const std::size_t from = mesh.vertices.size();
        build.Box(Vector3(0.0f), Vector3(0.15f, 0.2f, 0.035f), rusty());
        // Tips the blade outward by about 19 degrees, mirrored by `side`.
        Place(mesh, from, Aim(Vector3(side * 0.35f, 1.0f, 0.0f)), Vector3(side * 0.66f, 0.5f, 0.0f));
    }
    // Covers the point where the shank and both arms come together.
    Lump(build, random, Vector3(0.0f), Vector3(0.11f), 1, 0.1f, -1.0f,
         [&](Vector3, Vector3) { return rusty(); });
    // The stock across the shank near the ring, with balls on its ends.
    build.Tube(Vector3(0.0f, 1.3f, -0.7f), Vector3(0.0f, 1.3f, 0.7f), 0.05f, 0.05f, 8, rusty(), 0, 0,
               Ends::Both);
    for (float z : {-0.7f, 0.7f})
        Lump(build, random, Vector3(0.0f, 1.3f, z), Vector3(0.08f), 1, 0.05f, -1.0f,
             [&](Vector3, Vector3) { return rusty(); });
    const std::size_t ring = mesh.vertices.size();
    Ring(build, Vector3(0.0f), 0.14f, 0.035f, 12, rusty());
    // Stood upright, the ring reaches down to 1.6 - 0.14 - 0.035 = 1.425, just inside the shank's
    // end at 1.45, so the two join.
    Place(mesh, ring, Turn({1, 0, 0}, 0.5f * kPi), Vector3(0.0f, 1.6f, 0.0f));
    // Laid over on the sand with one fluke dug in.
    Place(mesh, 0, Turn({0, 1, 0}, 0.5f) * Turn({0, 0, 1}, 1.05f), Vector3(0.0f));
    // The whole anchor is laid over before this, since the box is measured along the axes; turned
    // afterwards, it would stick out of the box.
    Fill(mesh);
}

// The mark over a research point: a glowing cyan diamond over a halo, a thin beam down to the find.
void ResearchMark(ModelParts& build, float height) {
    // Call this once the find itself is in place, or a Place from vertex 0 would tilt the mark
    // too, and before Fill, because the mark counts towards the model's height.
    const Vector4 cyan(0.35f, 0.95f, 0.95f, 1.0f);
    // Both ends of the profile lie on the axis, so the diamond needs no caps. Adding segment and
    // band gives a chequered shading that sets its eight faces apart.
    Lathe(
        build, Vector3(0.0f, height, 0.0f), {{0.0f, -0.13f}, {0.1f, 0.0f}, {0.0f, 0.15f}}, 4,
        [&](std::size_t band, int segment) {
            return Shade(cyan, 0.85f + 0.1f * static_cast<float>((segment + band) % 2));
        },
        1.0f);
    Ring(build, Vector3(0.0f, height - 0.3f, 0.0f), 0.24f, 0.014f, 16, cyan, 1.0f);
    // Ends at the diamond's lower point. For a height of 1.05 the beam runs from 0.2 to 0.92,
    // through the halo at 0.75, and the diamond's top is at 1.2.
    build.Tube(Vector3(0.0f, 0.2f, 0.0f), Vector3(0.0f, height - 0.13f, 0.0f), 0.012f, 0.012f, 5,
               Shade(cyan, 0.9f), 0, 0, ModelParts::Ends::Both, 0.8f);
}

// A med kit broken open on the floor, its seam still lit.
void BuildResearchMedKit(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 white(0.90f, 0.90f, 0.87f, 1.0f);
    const Vector4 red(0.86f, 0.16f, 0.14f, 1.0f);
    const Vector4 cyan(0.35f, 0.95f, 0.95f, 1.0f);
    // The case and its fittings are built level round the origin, then tilted, turned and lifted
    // together.
    build.Box(Vector3(0.0f), Vector3(0.2f, 0.075f, 0.14f), white);
    build.Box(Vector3(0.0f, 0.08f, 0.0f), Vector3(0.09f, 0.01f, 0.026f), red);
    build.Box(Vector3(0.0f, 0.08f, 0.0f), Vector3(0.026f, 0.01f, 0.09f), red);
    build.Box(Vector3(0.0f, -0.01f, 0.142f), Vector3(0.18f, 0.008f, 0.006f), cyan, 0.0f, 1.0f);
    build.Box(Vector3(0.0f, 0.0f, -0.15f), Vector3(0.06f, 0.02f, 0.015f), Vector4(0.25f, 0.26f, 0.28f, 1));
    Place(mesh, 0, Turn({0, 1, 0}, 0.5f) * Turn({0, 0, 1}, 0.3f), Vector3(0.0f, 0.12f, 0.0f));
    // The lid, torn off, lying beside it.
    const std::size_t lid = mesh.vertices.size();
    build.Box(Vector3(0.0f), Vector3(0.13f, 0.012f, 0.09f), Shade(white, 0.92f));
    Place(mesh, lid, Turn({0, 1, 0}, 1.2f) * Turn({1, 0, 0}, 0.15f), Vector3(0.17f, 0.03f, 0.13f));
    // Added after both placements, so the beam stays vertical over the tilted case.
    ResearchMark(build, 1.05f);
    Fill(mesh);
}

// A small radar dish fallen off its mast, its feed still glowing.
void BuildResearchRadar(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 metal(0.58f, 0.62f, 0.66f, 1.0f);
    const Vector4 dark(0.28f, 0.30f, 0.33f, 1.0f);
    const Vector4 cyan(0.35f, 0.95f, 0.95f, 1.0f);
    build.Box(Vector3(0.0f, 0.05f, 0.0f), Vector3(0.14f, 0.05f, 0.14f), dark, 0.3f);
    build.Tube(Vector3(0.0f, 0.1f, 0.0f), Vector3(0.03f, 0.22f, 0.0f), 0.035f, 0.03f, 6, dark, 0, 0,
               ModelParts::Ends::Both);
    const std::size_t dish = mesh.vertices.size();
    // Goes out along the back of the dish, round the rim and back in over the hollow, making a
    // closed shell 0.05 thick at the middle. Bands 4 and 5 are the hollow side and are painted
    // lighter.
    Lathe(build, Vector3(0.0f),
          {{0.0f, 0.0f},
           {0.12f, 0.03f},
           {0.22f, 0.09f},
           {0.24f, 0.13f},
           {0.22f, 0.135f},
           {0.11f, 0.075f},
           {0.0f, 0.05f}},
          12, [&](std::size_t band, int segment) {
              return Shade(band >= 4 ? Shade(metal, 1.15f) : metal,
                           0.9f + 0.1f * static_cast<float>(segment % 2));
          });
    // The feed is built along the dish's own axis after `dish` was recorded, so it tips over
    // together with the dish.
    build.Tube(Vector3(0.0f, 0.05f, 0.0f), Vector3(0.0f, 0.2f, 0.0f), 0.015f, 0.012f, 5, dark, 0, 0,
               ModelParts::Ends::Both);
    build.Box(Vector3(0.0f, 0.21f, 0.0f), Vector3(0.025f), cyan, 0.0f, 1.0f);
    // Tips the dish about 66 degrees from facing up towards +Z, then swings it round Y, and only
    // then moves it next to its foot.
    Place(mesh, dish, Turn({0, 1, 0}, -0.6f) * Turn({1, 0, 0}, 1.15f), Vector3(0.05f, 0.2f, 0.03f));
    ResearchMark(build, 1.05f);
    Fill(mesh);
}

// A barred gate between two posts, hazard stripes across it and a red lock light: the way on is shut.
void BuildLockedGate(ModelMesh& mesh) {
    Random random(4, 0x6A7E);
    ModelParts build{mesh};
    const Vector4 post(0.30f, 0.34f, 0.40f, 1.0f);
    const Vector4 metal(0.26f, 0.30f, 0.38f, 1.0f);
    const Vector4 bar(0.36f, 0.40f, 0.47f, 1.0f);
    for (float side : {-1.0f, 1.0f}) {
        // The posts' inner faces are at 2.65 - 0.35 = 2.3, where the rails end.
        build.Box(Vector3(side * 2.65f, 1.9f, 0.0f), Vector3(0.35f, 1.9f, 0.45f), Varied(random, post));
        build.Box(Vector3(side * 2.65f, 3.9f, 0.0f), Vector3(0.35f, 0.1f, 0.5f), Shade(post, 1.1f));
    }
    build.Box(Vector3(0.0f, 3.65f, 0.0f), Vector3(2.3f, 0.18f, 0.22f), metal);
    build.Box(Vector3(0.0f, 0.25f, 0.0f), Vector3(2.3f, 0.12f, 0.2f), metal);
    // Eleven bars, from -2.1 to 2.1. The limit is a little past 2.1 so that rounding in the
    // repeated addition can't drop the last one; the next would be at 2.52.
    for (float x = -2.1f; x < 2.15f; x += 0.42f)
        build.Tube(Vector3(x, 0.1f, 0.0f), Vector3(x, 3.55f, 0.0f), 0.06f, 0.06f, 6, Varied(random, bar), 0,
                   0, ModelParts::Ends::Both);
    // Stripes of yellow and black across the middle, both faces.
    constexpr int kStripes = 10;
    for (int i = 0; i < kStripes; ++i) {
        // The 4.6 opening is split into ten stripes of 0.46, centred from -2.07 to 2.07. They are
        // deeper than the bars, so one box shows on both faces.
        const float x = -2.3f + 4.6f * (static_cast<float>(i) + 0.5f) / kStripes;
        build.Box(Vector3(x, 1.9f, 0.0f), Vector3(2.3f / kStripes, 0.22f, 0.12f),
                  i % 2 == 0 ? Vector4(0.95f, 0.74f, 0.14f, 1) : Vector4(0.12f, 0.12f, 0.13f, 1));
    }
    build.Box(Vector3(0.0f, 1.9f, 0.0f), Vector3(0.32f, 0.36f, 0.28f), Vector4(0.2f, 0.22f, 0.25f, 1));
    // The light goes on front and back, standing about 0.02 proud of the lock's body.
    for (float face : {-1.0f, 1.0f})
        build.Box(Vector3(0.0f, 2.05f, face * 0.29f), Vector3(0.12f, 0.08f, 0.012f),
                  Vector4(1.0f, 0.2f, 0.15f, 1), 0.0f, 1.0f);
    Fill(mesh);
}

// Fallen rock piled in a cave's mouth, its broken timbers still standing at the sides.
void BuildRockfall(int seed, ModelMesh& mesh) {
    Random random(seed, 0x7F11);
    ModelParts build{mesh};
    const Vector4 stone(0.42f, 0.39f, 0.35f, 1.0f);
    const Vector4 wood(0.38f, 0.26f, 0.16f, 1.0f);
    struct Piece {
        float x, y, r;
    };
    // Rows of four, three, two and one from the floor up, with the upper rocks over the gaps
    // between those below.
    const std::array<Piece, 10> pieces = {{{-1.9f, 0.5f, 0.7f},
                                           {-0.65f, 0.45f, 0.75f},
                                           {0.6f, 0.5f, 0.7f},
                                           {1.85f, 0.45f, 0.65f},
                                           {-1.25f, 1.3f, 0.6f},
                                           {0.0f, 1.3f, 0.65f},
                                           {1.2f, 1.25f, 0.58f},
                                           {-0.6f, 2.05f, 0.5f},
                                           {0.6f, 2.0f, 0.52f},
                                           {0.05f, 2.6f, 0.38f}}};
    for (const Piece& p : pieces) {
        // Size and position shift a little with the seed, but the rows stay as laid out, so the
        // mouth stays filled.
        const float r = p.r * random.Range(0.9f, 1.1f);
        const Vector4 base = Varied(random, stone, 0.85f, 1.12f);
        // Depth is held to 0.45 however big the rock, which keeps the pile a wall and not a heap.
        // Faces looking nearly straight up turn greenish, in one even tone.
        Lump(build, random, Vector3(p.x + random.Range(-0.1f, 0.1f), p.y, random.Range(-0.1f, 0.1f)),
             Vector3(r * 1.15f, r, std::min(r, 0.45f)), 1, 0.25f, -1.0f, [&](Vector3, Vector3 n) {
                 return n.y > 0.8f ? glm::mix(base, Vector4(0.30f, 0.40f, 0.26f, 1), 0.4f)
                                   : Varied(random, base, 0.92f, 1.06f);
             });
    }
    for (float side : {-1.0f, 1.0f})
        build.Box(Vector3(side * 2.35f, 1.3f, 0.2f), Vector3(0.12f, 1.3f, 0.12f), Varied(random, wood),
                  side * 0.1f);
    // Built level, then tilted by 0.3, which puts its +X end about 1.1 higher than the other.
    const std::size_t beam = mesh.vertices.size();
    build.Box(Vector3(0.0f), Vector3(1.9f, 0.1f, 0.1f), Shade(wood, 0.9f));
    Place(mesh, beam, Turn({0, 0, 1}, 0.3f), Vector3(0.4f, 2.3f, 0.3f));
    Fill(mesh);
}

// A column of weathered rock: lumps stacked on each other, narrowing upward, algae on the ledges.
void BuildRockPillar(int seed, ModelMesh& mesh) {
    Random random(seed, 0x9111);
    ModelParts build{mesh};
    const Vector4 stone(0.58f, 0.42f, 0.36f, 1.0f);
    constexpr int kLumps = 6;
    for (int i = 0; i < kLumps; ++i) {
        // The radius shrinks from 1 to 0.55 over the six lumps. Their centres are 1.65 apart with
        // a half height of 1, so neighbours overlap by about 0.35 and the small sideways shifts
        // open no gaps.
        const float r = 1.0f - 0.09f * static_cast<float>(i);
        const Vector4 base = Varied(random, stone, 0.85f, 1.1f);
        Lump(build, random,
             Vector3(random.Range(-0.1f, 0.1f), 0.9f + 1.65f * static_cast<float>(i),
                     random.Range(-0.1f, 0.1f)),
             Vector3(r, 1.0f, r), 1, 0.22f, -1.0f, [&](Vector3, Vector3 n) {
                 return n.y > 0.7f ? glm::mix(base, Vector4(0.28f, 0.42f, 0.24f, 1), 0.5f)
                                   : Varied(random, base, 0.92f, 1.06f);
             });
    }
    Fill(mesh);
}

// A supply crate: orange panels held by dark bands, capped corners, a white label on its sides.
void BuildSupplyCrate(ModelMesh& mesh) {
    ModelParts build{mesh};
    const Vector4 orange(0.88f, 0.52f, 0.14f, 1.0f);
    const Vector4 band(0.24f, 0.25f, 0.27f, 1.0f);
    const Vector4 white(0.93f, 0.93f, 0.89f, 1.0f);
    // Layers are kept apart by small steps so that no two faces share a plane: panels at 0.46,
    // labels at 0.466, bands at 0.475 and corner caps at 0.5. The caps set the crate's outer size,
    // already one unit.
    build.Box(Vector3(0.0f), Vector3(0.46f), orange);
    for (float at : {-0.26f, 0.26f}) {
        build.Box(Vector3(0.0f, 0.0f, at), Vector3(0.475f, 0.475f, 0.04f), band);
        build.Box(Vector3(at, 0.0f, 0.0f), Vector3(0.04f, 0.475f, 0.475f), band);
    }
    for (float x : {-0.44f, 0.44f})
        for (float y : {-0.44f, 0.44f})
            for (float z : {-0.44f, 0.44f}) build.Box(Vector3(x, y, z), Vector3(0.06f), Shade(band, 1.2f));
    for (float face : {-1.0f, 1.0f}) {
        build.Box(Vector3(0.0f, 0.12f, face * 0.462f), Vector3(0.17f, 0.1f, 0.004f), white);
        build.Box(Vector3(face * 0.462f, 0.12f, 0.0f), Vector3(0.004f, 0.1f, 0.17f), white);
    }
    Fill(mesh);
}

}  // namespace

// A new model needs its name here and a row in the builder map or, for an ore, in BuildOre's
// table. Ore names are checked against this list, the others against the map.
const std::vector<std::string_view>& SeaFloorModelNames() {
    static const std::vector<std::string_view> names = {
        "ore_copper",     "ore_iron",    "ore_titanium", "ore_gold",    "quartz",      "salt",
        "salt_mound",     "fender",      "brain_coral",  "giant_clam",  "anchor",      "research_medkit",
        "research_radar", "locked_gate", "rockfall",     "rock_pillar", "supply_crate"};
    return names;
}

bool BuildSeaFloorModel(std::string_view name, int seed, ModelMesh& mesh) {
    // Ores share one builder that also needs the name, so they can't go through the map. An
    // unknown ore name is turned away here, before BuildOre looks it up.
    if (name.starts_with("ore_")) {
        if (std::find(SeaFloorModelNames().begin(), SeaFloorModelNames().end(), name) ==
            SeaFloorModelNames().end())
            return false;
        mesh.Clear();
        BuildOre(name, seed, mesh);
        return true;
    }
    using Builder = void (*)(int, ModelMesh&);
    // The lambdas drop the seed for builders that take none, so those models look the same
    // whatever seed is passed.
    static const std::map<std::string_view, Builder> builders = {
        {"quartz", BuildQuartz},
        {"salt", BuildSalt},
        {"salt_mound", BuildSaltMound},
        {"fender", [](int, ModelMesh& m) { BuildFender(m); }},
        {"brain_coral", BuildBrainCoral},
        {"giant_clam", [](int, ModelMesh& m) { BuildGiantClam(m); }},
        {"anchor", [](int, ModelMesh& m) { BuildAnchor(m); }},
        {"research_medkit", [](int, ModelMesh& m) { BuildResearchMedKit(m); }},
        {"research_radar", [](int, ModelMesh& m) { BuildResearchRadar(m); }},
        {"locked_gate", [](int, ModelMesh& m) { BuildLockedGate(m); }},
        {"rockfall", BuildRockfall},
        {"rock_pillar", BuildRockPillar},
        {"supply_crate", [](int, ModelMesh& m) { BuildSupplyCrate(m); }},
    };
    const auto found = builders.find(name);
    if (found == builders.end()) return false;
    // Cleared only once the name is known, so a false return leaves the caller's mesh as it was.
    mesh.Clear();
    found->second(seed, mesh);
    return true;
}

}  // namespace eng
