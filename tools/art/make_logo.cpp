// make_logo.cpp -- writes the COPPERLINE logo: slanted letters from the glyph grids, lit as
// bevelled polished copper, with a dark outline, a warm rim, a few glints and a drop shadow, on
// magenta. The edges stay hard (the logo is colour-keyed, a soft edge would show pink).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bmp_image.h"
#include "glyph_designs.h"
#include "pixel_mask.h"

namespace {

constexpr char logo_word[] = "COPPERLINE";
constexpr int fine_scale = 9;         // two 3x passes: smooth curves before shrinking
constexpr double unit_width = 6.0;    // final pixels per grid unit
constexpr double unit_height = 7.0;   // a little taller than wide: reads as a title
constexpr double slant = 0.18;        // pixels moved right per pixel up
constexpr int letter_gap_units = 1;
constexpr int corner_radius = 4;   // fine pixels of box blur before the cut
constexpr int outline_width = 3;
constexpr int shadow_dx = 4;
constexpr int shadow_dy = 5;
constexpr int margin = 1;   // keeps the picture's corners clear

constexpr Rgb inner_outline = {14, 5, 2};
constexpr Rgb outer_rim = {128, 58, 26};
constexpr Rgb shadow_colour = {34, 14, 52};

struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> value;
};

float field_at(const Field& field, int x, int y)
{
    x = std::clamp(x, 0, field.width - 1);
    y = std::clamp(y, 0, field.height - 1);
    return field.value[static_cast<std::size_t>(y) * field.width + x];
}

// The word at nine times grid resolution, letters side by side with a one-unit gap.
Mask fine_word()
{
    std::vector<Mask> letters;
    int width = 0;
    for (const char* c = logo_word; *c; ++c) {
        letters.push_back(scale3x(scale3x(mask_from_glyph(glyph_index(static_cast<unsigned char>(*c))))));
        width += letters.back().width + (c[1] ? letter_gap_units * fine_scale : 0);
    }
    Mask word = make_mask(width, glyph_grid_rows * fine_scale);
    int left = 0;
    for (const Mask& letter : letters) {
        for (int y = 0; y < letter.height; ++y)
            for (int x = 0; x < letter.width; ++x)
                if (mask_at(letter, x, y))
                    set_mask(word, left + x, y, true);
        left += letter.width + letter_gap_units * fine_scale;
    }
    return word;
}

// Blurs the fine mask and cuts it at half height: corners round off and the little notches the
// pixel grid leaves behind melt away, so the letters read as drawn rather than enlarged.
Mask rounded(const Mask& fine, int radius)
{
    std::vector<float> across(fine.on.size(), 0.0f);
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < fine.height; ++y)
        for (int x = 0; x < fine.width; ++x) {
            int count = 0;
            for (int k = -radius; k <= radius; ++k)
                count += mask_at(fine, x + k, y) ? 1 : 0;
            across[static_cast<std::size_t>(y) * fine.width + x] = count * norm;
        }
    Mask out = make_mask(fine.width, fine.height);
    for (int y = 0; y < fine.height; ++y)
        for (int x = 0; x < fine.width; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                const int v = y + k;
                if (v >= 0 && v < fine.height)
                    sum += across[static_cast<std::size_t>(v) * fine.width + x];
            }
            set_mask(out, x, y, sum * norm >= 0.5f);
        }
    return out;
}

// Italic lean, done at fine resolution so the shrink smooths the stair steps.
Mask slanted(const Mask& word)
{
    const int extra = static_cast<int>(std::ceil(word.height * slant));
    Mask out = make_mask(word.width + extra, word.height);
    for (int y = 0; y < word.height; ++y) {
        const int shift = static_cast<int>(std::lround((word.height - 1 - y) * slant));
        for (int x = 0; x < word.width; ++x)
            if (mask_at(word, x, y))
                set_mask(out, x + shift, y, true);
    }
    return out;
}

// The letters at final size inside the full canvas: the hard mask that decides what is letter,
// and the soft coverage the bevel is shaped from.
struct Letters {
    Mask mask;
    Field cover;
    int top = 0;
    int height = 0;
};

Letters letters_on_canvas()
{
    const Mask fine = slanted(rounded(fine_word(), corner_radius));
    const int width = static_cast<int>(std::lround(fine.width * unit_width / fine_scale));
    const int height = static_cast<int>(std::lround(fine.height * unit_height / fine_scale));
    const std::vector<float> small = coverage(fine, width, height);
    const int pad = margin + outline_width;
    Letters letters;
    letters.mask = make_mask(width + 2 * pad + shadow_dx, height + 2 * pad + shadow_dy);
    letters.cover = Field{letters.mask.width, letters.mask.height, std::vector<float>(letters.mask.on.size(), 0.0f)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float c = small[static_cast<std::size_t>(y) * width + x];
            letters.cover.value[static_cast<std::size_t>(y + pad) * letters.mask.width + x + pad] = c;
            set_mask(letters.mask, x + pad, y + pad, c >= 0.5f);
        }
    letters.top = pad;
    letters.height = height;
    return letters;
}

// Distance from each pixel outside the letters to the nearest letter pixel, up to limit.
Field distance_outside(const Mask& mask, float limit)
{
    const int reach = static_cast<int>(std::ceil(limit));
    Field distance{mask.width, mask.height, std::vector<float>(mask.on.size(), limit)};
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            if (mask_at(mask, x, y))
                continue;
            float best = limit;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (mask_at(mask, x + dx, y + dy))
                        best = std::min(best, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            distance.value[static_cast<std::size_t>(y) * mask.width + x] = best;
        }
    return distance;
}

// Binomial blur, one axis at a time.
Field blurred(const Field& in)
{
    static const float weights[7] = {1, 6, 15, 20, 15, 6, 1};
    Field across = in, out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float sum = 0.0f;
            for (int k = -3; k <= 3; ++k)
                sum += weights[k + 3] * field_at(in, x + k, y);
            across.value[static_cast<std::size_t>(y) * in.width + x] = sum / 64.0f;
        }
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            float sum = 0.0f;
            for (int k = -3; k <= 3; ++k)
                sum += weights[k + 3] * field_at(across, x, y + k);
            out.value[static_cast<std::size_t>(y) * in.width + x] = sum / 64.0f;
        }
    return out;
}

// A pillow bevel: blurred coverage rises smoothly from the edge and is clipped flat on top.
// Built from the soft coverage, not the hard mask, so slanted edges light evenly instead of
// catching the light on every stair step.
Field bevel_heights(const Field& cover)
{
    Field heights = blurred(blurred(cover));
    for (float& h : heights.value) {
        const float t = std::clamp((h - 0.45f) / 0.5f, 0.0f, 1.0f);   // edge (about 0.5) to flat top
        h = t * (2.0f - t);                                           // rounds the shoulder into the flat top
    }
    return heights;
}

struct Lighting {
    float diffuse;
    float highlight;
};

// Lit from the upper left, seen from straight in front.
Lighting bevel_light(const Field& heights, int x, int y)
{
    const float relief = 9.0f;
    const float gx = (field_at(heights, x + 1, y) - field_at(heights, x - 1, y)) * 0.5f * relief;
    const float gy = (field_at(heights, x, y + 1) - field_at(heights, x, y - 1)) * 0.5f * relief;
    const float n_len = std::sqrt(gx * gx + gy * gy + 1.0f);
    const float nx = -gx / n_len, ny = -gy / n_len, nz = 1.0f / n_len;
    const float lx = -0.50f, ly = -0.62f, lz = 0.60f;
    const float l_len = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float n_dot_l = (nx * lx + ny * ly + nz * lz) / l_len;
    const float hx = lx / l_len, hy = ly / l_len, hz = lz / l_len + 1.0f;
    const float h_len = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float n_dot_h = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / h_len);
    return Lighting{std::max(0.0f, n_dot_l), std::pow(n_dot_h, 24.0f)};
}

// Polished copper reflecting a bright sky above a dark horizon, as chrome logos do.
Rgb copper_base(float t)
{
    struct Stop {
        float at;
        Rgb colour;
    };
    static const Stop stops[] = {
        {0.00f, {255, 246, 228}}, {0.18f, {255, 206, 160}}, {0.47f, {206, 104, 48}},  {0.49f, {70, 22, 8}},
        {0.58f, {128, 46, 18}},   {0.80f, {226, 120, 52}},  {1.00f, {255, 214, 140}},
    };
    const std::size_t count = sizeof stops / sizeof stops[0];
    for (std::size_t i = 1; i < count; ++i)
        if (t <= stops[i].at)
            return mix_colour(stops[i - 1].colour, stops[i].colour,
                              (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[count - 1].colour;
}

Rgb lit_copper(Rgb base, Lighting light)
{
    const float shade = 0.30f + 0.95f * light.diffuse;
    const float shine = 230.0f * light.highlight;
    Rgb c{to_byte(base.r * shade + shine), to_byte(base.g * shade + shine * 0.92f),
          to_byte(base.b * shade + shine * 0.80f)};
    if (same_colour(c, magenta))
        c.g = 1;   // would be a hole
    return c;
}

// Four-pointed sparkles on the letters' sunlit shoulders; they brighten what is under them and
// never reach past the letters, so no new hard edge appears against the background.
void add_glints(Image& logo, const Mask& letters)
{
    struct Glint {
        int x, y, arm;
    };
    const Glint glints[] = {{20, 12, 7}, {226, 10, 6}, {419, 12, 7}};
    for (const Glint& g : glints) {
        for (int k = -g.arm; k <= g.arm; ++k) {
            const float strength = 1.0f - static_cast<float>(std::abs(k)) / (g.arm + 1);
            const int points[2][2] = {{g.x + k, g.y}, {g.x, g.y + k}};
            for (const auto& p : points) {
                if (!mask_at(letters, p[0], p[1]))
                    continue;
                put_pixel(logo, p[0], p[1], mix_colour(pixel_at(logo, p[0], p[1]), Rgb{255, 255, 255}, strength));
            }
        }
    }
}

Image paint_logo()
{
    const Letters letters = letters_on_canvas();
    const Field heights = bevel_heights(letters.cover);
    const Field outside = distance_outside(letters.mask, outline_width + 1.0f);
    const int width = letters.mask.width, height = letters.mask.height;
    Image logo = make_image(width, height, magenta);
    auto outlined = [&](int x, int y) {
        return mask_at(letters.mask, x, y) || field_at(outside, x, y) <= outline_width + 0.25f;
    };
    // Shadow first: the whole outlined shape, pushed down and right.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (outlined(x, y))
                put_pixel(logo, x + shadow_dx, y + shadow_dy, shadow_colour);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (mask_at(letters.mask, x, y)) {
                const float t = static_cast<float>(y - letters.top) / static_cast<float>(letters.height - 1);
                put_pixel(logo, x, y, lit_copper(copper_base(t), bevel_light(heights, x, y)));
            } else if (field_at(outside, x, y) <= 1.5f) {
                put_pixel(logo, x, y, inner_outline);
            } else if (outlined(x, y)) {
                put_pixel(logo, x, y, outer_rim);
            }
        }
    }
    add_glints(logo, letters.mask);
    return logo;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    const Image logo = paint_logo();
    if (!write_bmp(argv[1], logo)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("logo %d x %d\n", logo.width, logo.height);
    return 0;
}
