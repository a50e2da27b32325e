// make_logo.cpp -- writes the COPPERLINE logo: slanted letters from the glyph grids, lit as
// bevelled polished copper, with a dark outline, a warm rim and a drop shadow, on magenta.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bmp_image.h"
#include "glyph_designs.h"
#include "pixel_mask.h"

namespace {

constexpr char logo_word[] = "COPPERLINE";
constexpr int fine_scale = 9;           // two 3x passes: smooth curves before shrinking
constexpr double unit_width = 6.0;      // final pixels per grid unit
constexpr double unit_height = 7.0;     // a little taller than wide: reads as a title
constexpr double slant = 0.18;          // pixels moved right per pixel up
constexpr int letter_gap_units = 1;
constexpr int corner_radius = 4;         // fine pixels of box blur before the cut
constexpr int outline_width = 3;
constexpr int shadow_dx = 4;
constexpr int shadow_dy = 5;
constexpr int margin = 1;               // keeps the picture's corners clear
constexpr float bevel_radius = 5.0f;

constexpr Rgb inner_outline = {14, 5, 2};
constexpr Rgb outer_rim = {128, 58, 26};
constexpr Rgb shadow_colour = {34, 14, 52};

// The word at nine times grid resolution, letters side by side with a one-unit gap.
Mask fine_word()
{
    std::vector<Mask> letters;
    int width = 0;
    for (const char* c = logo_word; *c; ++c) {
        letters.push_back(scale3x(scale3x(mask_from_glyph(glyph_cell_for(*c)))));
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

// The letters at final size, placed inside the full canvas.
Mask letters_on_canvas(int& letter_top, int& letter_height)
{
    const Mask fine = slanted(rounded(fine_word(), corner_radius));
    const double scale_x = unit_width / fine_scale, scale_y = unit_height / fine_scale;
    const Mask small = resample(fine, static_cast<int>(std::lround(fine.width * scale_x)),
                                static_cast<int>(std::lround(fine.height * scale_y)));
    const int pad = margin + outline_width;
    Mask canvas = make_mask(small.width + 2 * pad + shadow_dx, small.height + 2 * pad + shadow_dy);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            if (mask_at(small, x, y))
                set_mask(canvas, x + pad, y + pad, true);
    letter_top = pad;
    letter_height = small.height;
    return canvas;
}

// Distance from each pixel to the nearest pixel of the other kind, up to limit.
std::vector<float> distance_to_edge(const Mask& mask, bool inside, float limit)
{
    const int reach = static_cast<int>(std::ceil(limit));
    std::vector<float> distance(mask.on.size(), limit);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask_at(mask, x, y) != inside)
                continue;
            float best = limit;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (mask_at(mask, x + dx, y + dy) != inside)
                        best = std::min(best, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            distance[static_cast<std::size_t>(y) * mask.width + x] = best;
        }
    }
    return distance;
}

// Polished copper reflecting a bright sky above a dark horizon, as chrome logos do.
Rgb copper_base(float t)
{
    struct Stop { float at; Rgb colour; };
    static const Stop stops[] = {
        {0.00f, {255, 246, 228}}, {0.18f, {255, 206, 160}}, {0.47f, {206, 104, 48}},
        {0.49f, {70, 22, 8}},     {0.58f, {128, 46, 18}},   {0.80f, {226, 120, 52}},
        {1.00f, {255, 214, 140}},
    };
    for (std::size_t i = 1; i < sizeof stops / sizeof stops[0]; ++i)
        if (t <= stops[i].at)
            return mix_colour(stops[i - 1].colour, stops[i].colour,
                              (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[sizeof stops / sizeof stops[0] - 1].colour;
}

// A rounded bevel from the inside distance, softened with a small blur so the stair steps of
// the slanted edges don't catch the light one by one.
std::vector<float> bevel_heights(const std::vector<float>& inside, const Mask& mask)
{
    std::vector<float> raw(mask.on.size(), 0.0f);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (mask.on[i]) {
            const float d = inside[i] / bevel_radius;
            raw[i] = 1.0f - (1.0f - d) * (1.0f - d);
        }
    }
    static const float weights[5] = {1.0f, 4.0f, 6.0f, 4.0f, 1.0f};
    std::vector<float> across(raw.size(), 0.0f), both(raw.size(), 0.0f);
    auto at = [&](const std::vector<float>& field, int x, int y) {
        x = std::clamp(x, 0, mask.width - 1);
        y = std::clamp(y, 0, mask.height - 1);
        return field[static_cast<std::size_t>(y) * mask.width + x];
    };
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float sum = 0.0f;
            for (int k = -2; k <= 2; ++k)
                sum += weights[k + 2] * at(raw, x + k, y);
            across[static_cast<std::size_t>(y) * mask.width + x] = sum / 16.0f;
        }
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float sum = 0.0f;
            for (int k = -2; k <= 2; ++k)
                sum += weights[k + 2] * at(across, x, y + k);
            both[static_cast<std::size_t>(y) * mask.width + x] = sum / 16.0f;
        }
    return both;
}

struct Lighting {
    float diffuse;
    float specular;
};

// Lit from the upper left, seen from straight in front.
Lighting bevel_light(const std::vector<float>& heights, const Mask& mask, int x, int y)
{
    auto height_at = [&](int u, int v) {
        u = std::clamp(u, 0, mask.width - 1);
        v = std::clamp(v, 0, mask.height - 1);
        return heights[static_cast<std::size_t>(v) * mask.width + u];
    };
    const float gx = (height_at(x + 1, y) - height_at(x - 1, y)) * 0.5f * bevel_radius;
    const float gy = (height_at(x, y + 1) - height_at(x, y - 1)) * 0.5f * bevel_radius;
    float nx = -gx * 0.8f, ny = -gy * 0.8f, nz = 1.0f;
    const float n_len = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= n_len, ny /= n_len, nz /= n_len;
    const float lx = -0.50f, ly = -0.62f, lz = 0.60f;
    const float l_len = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float n_dot_l = (nx * lx + ny * ly + nz * lz) / l_len;
    float hx = lx / l_len, hy = ly / l_len, hz = lz / l_len + 1.0f;
    const float h_len = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float n_dot_h = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / h_len);
    return Lighting{std::max(0.0f, n_dot_l), std::pow(n_dot_h, 24.0f)};
}

Rgb lit_copper(Rgb base, Lighting light)
{
    const float shade = 0.30f + 0.95f * light.diffuse;
    const float shine = 230.0f * light.specular;
    Rgb c{to_byte(base.r * shade + shine), to_byte(base.g * shade + shine * 0.92f),
          to_byte(base.b * shade + shine * 0.80f)};
    if (same_colour(c, magenta))
        c.g = 1;
    return c;
}

Image paint_logo()
{
    int letter_top = 0, letter_height = 0;
    const Mask letters = letters_on_canvas(letter_top, letter_height);
    const std::vector<float> heights = bevel_heights(distance_to_edge(letters, true, bevel_radius), letters);
    const std::vector<float> outside = distance_to_edge(letters, false, outline_width + 1.0f);
    Image logo = make_image(letters.width, letters.height, magenta);
    auto ring = [&](int x, int y) { return outside[static_cast<std::size_t>(y) * letters.width + x]; };
    // Shadow first: the whole outlined shape, pushed down and right.
    for (int y = 0; y < letters.height; ++y)
        for (int x = 0; x < letters.width; ++x)
            if (ring(x, y) <= outline_width + 0.25f || mask_at(letters, x, y))
                put_pixel(logo, x + shadow_dx, y + shadow_dy, shadow_colour);
    for (int y = 0; y < letters.height; ++y) {
        for (int x = 0; x < letters.width; ++x) {
            if (mask_at(letters, x, y)) {
                const float t = static_cast<float>(y - letter_top) / static_cast<float>(letter_height - 1);
                put_pixel(logo, x, y, lit_copper(copper_base(t), bevel_light(heights, letters, x, y)));
            } else if (ring(x, y) <= 1.5f) {
                put_pixel(logo, x, y, inner_outline);
            } else if (ring(x, y) <= outline_width + 0.25f) {
                put_pixel(logo, x, y, outer_rim);
            }
        }
    }
    return logo;
}

}  // namespace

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
