#include "raster/phong_fill.h"

#include "raster/tile_shading4.h"
#include "raster/tile_walk.h"

namespace {

// One light's mode-15 term, ((d diffuse + ambient) + d^8 specular) x base,
// limited to 65535; d and d8 hold the light's values in all lanes.
F32x4 phong_term(F32x4 d, F32x4 d8, F32x4 diffuse, F32x4 ambient, F32x4 specular) {
    return min4(((d * diffuse + ambient) + d8 * specular) * object_color_lanes(), splat4(65535.0f));
}

// The mode-15 colour of unit normal n.
uint32_t phong_colour(const TileLights& l, F32x4 n) {
    const F32x4 d = light_dots(l, n);
    const F32x4 d8 = power8(d);
    F32x4 c = max4(splat4(0.0f), phong_term(broadcast_lane<0>(d), broadcast_lane<0>(d8),
                                            l.diffuse[0], l.ambient[0], l.specular[0]));
    c = max4(c, phong_term(broadcast_lane<1>(d), broadcast_lane<1>(d8), l.diffuse[1], l.ambient[1],
                           l.specular[1]));
    c = max4(c, phong_term(broadcast_lane<2>(d), broadcast_lane<2>(d8), l.diffuse[2], l.ambient[2],
                           l.specular[2]));
    return scaled_colour_bytes(c);
}

// The mode-16 light of unit normal n: max(d, 0) diffuse + max(d, 0)^16
// specular, the maximum over the lights from 0, limited to 255.
F32x4 phong_texture_light(const TileLights& l, F32x4 n) {
    const F32x4 d = max4(light_dots(l, n), splat4(0.0f));
    const F32x4 d16 = power16(d);
    F32x4 c = max4(splat4(0.0f),
                   broadcast_lane<0>(d) * l.diffuse[0] + broadcast_lane<0>(d16) * l.specular[0]);
    c = max4(c, broadcast_lane<1>(d) * l.diffuse[1] + broadcast_lane<1>(d16) * l.specular[1]);
    c = max4(c, broadcast_lane<2>(d) * l.diffuse[2] + broadcast_lane<2>(d16) * l.specular[2]);
    return min4(c, splat4(255.0f));
}

// The depth test of four pixels: lanes of all ones where z is less than the
// stored depth, which then takes z.
I32x4 depth_test4(int32_t* depth, F32x4 z) {
    const I32x4 stored = load4(depth);
    const I32x4 pass = less4(z, as_float4(stored));
    store4(depth, select4(pass, as_int4(z), stored));
    return pass;
}

// Four pixels of mode 15 from index i, lane k the pixel i + k: the depth test
// and phong_colour with the same operations lane by lane.
void phong_four(const TileInputs& in, int i, const F32x4* values) {
    const NormalDepth4 p = normal_depth_lanes(values);
    const I32x4 pass = depth_test4(in.target.depth + i, p.depth);
    if (maskbits4(pass) == 0) return;
    const Normals4 n = unit_normals4(p.x, p.y, p.z);
    const F32x4 limit = splat4(65535.0f);
    F32x4 c[3] = {splat4(0.0f), splat4(0.0f), splat4(0.0f)};
    for (const TileLights::Splats& l : in.lights.splats) {
        const F32x4 d = light_dot4(l, n);
        const F32x4 d8 = power8(d);
        for (int k = 0; k < 3; ++k) {
            const F32x4 v =
                ((d * l.diffuse[k] + l.ambient[k]) + d8 * l.specular[k]) * splat4(kObjectColor[k]);
            c[k] = max4(c[k], min4(v, limit));
        }
    }
    uint32_t* frame = in.target.frame + i;
    store4(frame, select4(pass, scaled_colour_pixels4(c), load4(frame)));
}

// Four pixels of mode 16 from index i: the depth test, phong_texture_light
// and bilinear_texel with the same operations lane by lane.
void phong_texture_four(const TileInputs& in, int i, const TexNormal* values) {
    const TexNormal4 v = tex_normal_lanes(values);
    const I32x4 pass = depth_test4(in.target.depth + i, v.depth);
    if (maskbits4(pass) == 0) return;
    const Normals4 n = unit_normals4(v.x, v.y, v.z);
    const F32x4 zero = splat4(0.0f);
    F32x4 c[3] = {zero, zero, zero};
    for (const TileLights::Splats& l : in.lights.splats) {
        const F32x4 d = max4(light_dot4(l, n), zero);
        const F32x4 d16 = power16(d);
        for (int k = 0; k < 3; ++k) c[k] = max4(c[k], d * l.diffuse[k] + d16 * l.specular[k]);
    }
    F32x4 texel[3];
    bilinear_texels4(in.texture, v.s, v.t, texel);
    for (int k = 0; k < 3; ++k) c[k] = min4(c[k], splat4(255.0f)) * texel[k];
    uint32_t* frame = in.target.frame + i;
    store4(frame, select4(pass, scaled_colour_pixels4(c), load4(frame)));
}

#if !defined(LUMENORA_SCALAR)
// depth_test4 with eight lanes.
LUMENORA_WIDE I32x8 depth_test8(int32_t* depth, F32x8 z) {
    const I32x8 stored = load8(depth);
    const I32x8 pass = less8(z, as_float8(stored));
    store8(depth, select8(pass, as_int8(z), stored));
    return pass;
}

// unit_normals4 with eight lanes, in place.
LUMENORA_WIDE void normalize8(F32x8& x, F32x8& y, F32x8& z) {
    const F32x8 r = rsqrt_fast8((x * x + y * y) + z * z);
    x = x * r;
    y = y * r;
    z = z * r;
}

// Eight pixels of mode 15 from index i, lane k the pixel i + k: phong_four
// with eight lanes, the same operations lane by lane.
LUMENORA_WIDE void phong_eight(const TileInputs& in, int i, const F32x4* values) {
    F32x4 a[4] = {values[0], values[1], values[2], values[3]};
    F32x4 b[4] = {values[4], values[5], values[6], values[7]};
    transpose4(a[0], a[1], a[2], a[3]);
    transpose4(b[0], b[1], b[2], b[3]);
    const F32x8 z = join8(a[3], b[3]);
    const I32x8 pass = depth_test8(in.target.depth + i, z);
    if (maskbits8(pass) == 0) return;
    F32x8 nx = join8(a[0], b[0]), ny = join8(a[1], b[1]), nz = join8(a[2], b[2]);
    normalize8(nx, ny, nz);
    const F32x8 limit = splat8(65535.0f);
    F32x8 c[3] = {splat8(0.0f), splat8(0.0f), splat8(0.0f)};
    for (const TileLights::Scalars& l : in.lights.each) {
        const F32x8 d = (splat8(l.direction[0]) * nx + splat8(l.direction[1]) * ny) +
                        splat8(l.direction[2]) * nz;
        const F32x8 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4;
        for (int k = 0; k < 3; ++k) {
            const F32x8 v =
                ((d * splat8(l.diffuse[k]) + splat8(l.ambient[k])) + d8 * splat8(l.specular[k])) *
                splat8(kObjectColor[k]);
            c[k] = max8(c[k], min8(v, limit));
        }
    }
    const I32x8 pixels = pack_pixels8(round_shift8(c[2]), round_shift8(c[1]), round_shift8(c[0]));
    uint32_t* frame = in.target.frame + i;
    store8(frame, select8(pass, pixels, load8(frame)));
}

// Eight pixels of mode 16 from index i: phong_texture_four with eight lanes.
LUMENORA_WIDE void phong_texture_eight(const TileInputs& in, int i, const TexNormal* values) {
    F32x4 ta[4], tb[4], na[4], nb[4];
    for (int k = 0; k < 4; ++k) {
        ta[k] = values[k].tex;
        tb[k] = values[4 + k].tex;
        na[k] = values[k].normal;
        nb[k] = values[4 + k].normal;
    }
    transpose4(ta[0], ta[1], ta[2], ta[3]);
    transpose4(tb[0], tb[1], tb[2], tb[3]);
    transpose4(na[0], na[1], na[2], na[3]);
    transpose4(nb[0], nb[1], nb[2], nb[3]);
    const F32x8 z = join8(ta[2], tb[2]);
    const I32x8 pass = depth_test8(in.target.depth + i, z);
    if (maskbits8(pass) == 0) return;
    F32x8 nx = join8(na[0], nb[0]), ny = join8(na[1], nb[1]), nz = join8(na[2], nb[2]);
    normalize8(nx, ny, nz);
    const F32x8 zero = splat8(0.0f);
    F32x8 c[3] = {zero, zero, zero};
    for (const TileLights::Scalars& l : in.lights.each) {
        const F32x8 d = max8((splat8(l.direction[0]) * nx + splat8(l.direction[1]) * ny) +
                                 splat8(l.direction[2]) * nz,
                             zero);
        const F32x8 d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8;
        for (int k = 0; k < 3; ++k)
            c[k] = max8(c[k], d * splat8(l.diffuse[k]) + d16 * splat8(l.specular[k]));
    }
    // bilinear_texels4 of each pixel, eight lanes
    const F32x8 lo = zero, hi = splat8(510.0f), one = splat8(1.0f);
    const F32x8 s = max8(min8(join8(ta[0], tb[0]), hi), lo);
    const F32x8 t = max8(min8(join8(ta[1], tb[1]), hi), lo);
    const I32x8 si = truncate8(s), ti = truncate8(t);
    const F32x8 fs = s - to_float8(si), ft = t - to_float8(ti);
    const F32x8 gs = one - fs, gt = one - ft;
    const F32x8 w00 = gs * gt, w10 = fs * gt, w01 = gs * ft, w11 = fs * ft;
    int32_t column[8], row[8];
    store8(column, si);
    store8(row, ti);
    uint32_t t00[8], t10[8], t01[8], t11[8];
    gather_texel_squares<8>(in.texture, column, row, t00, t10, t01, t11);
    const I32x8 v00 = load8(t00), v10 = load8(t10), v01 = load8(t01), v11 = load8(t11);
    for (int k = 0; k < 3; ++k) {
        const F32x8 x = ((byte_to_float8(v00, k) * w00 + byte_to_float8(v10, k) * w10) +
                         byte_to_float8(v01, k) * w01) +
                        byte_to_float8(v11, k) * w11;
        c[k] = min8(c[k], splat8(255.0f)) * x;
    }
    const I32x8 pixels = pack_pixels8(round_shift8(c[2]), round_shift8(c[1]), round_shift8(c[0]));
    uint32_t* frame = in.target.frame + i;
    store8(frame, select8(pass, pixels, load8(frame)));
}
#endif

} // namespace

void fill_phong_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                         RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    fill_tile_triangle4(
        a, b, c, tile, normal_depth_values,
        [&](int y, int x, F32x4 normal_depth) {
            const int i = y * target.width + x;
            const float z = lane_at<3>(normal_depth);
            if (!(z < load_depth(target.depth, i))) return;
            target.depth[i] = std::bit_cast<int32_t>(z);
            target.frame[i] = phong_colour(inputs.lights, normalize3_fast(normal_depth));
        },
        [&](int y, int x, const F32x4* run, int groups) {
            const int i = y * target.width + x;
#if !defined(LUMENORA_SCALAR)
            if (groups == 2 && inputs.wide) return phong_eight(inputs, i, run);
#endif
            for (int g = 0; g < groups; ++g) phong_four(inputs, i + 4 * g, run + 4 * g);
        });
}

void fill_phong_texture_triangle(const TileVertex& a, const TileVertex& b, const TileVertex& c,
                                 RasterBand tile, const TileInputs& inputs) {
    const RasterTarget target = inputs.target;
    fill_tile_triangle4(
        a, b, c, tile, tex_normal_values,
        [&](int y, int x, const TexNormal& v) {
            const int i = y * target.width + x;
            const float z = lane_at<2>(v.tex);
            if (!(z < load_depth(target.depth, i))) return;
            target.depth[i] = std::bit_cast<int32_t>(z);
            const F32x4 light = phong_texture_light(inputs.lights, normalize3_fast(v.normal));
            const F32x4 texel = bilinear_texel(inputs.texture, v.tex);
            target.frame[i] = scaled_colour_bytes(light * texel);
        },
        [&](int y, int x, const TexNormal* run, int groups) {
            const int i = y * target.width + x;
#if !defined(LUMENORA_SCALAR)
            if (groups == 2 && inputs.wide) return phong_texture_eight(inputs, i, run);
#endif
            for (int g = 0; g < groups; ++g) phong_texture_four(inputs, i + 4 * g, run + 4 * g);
        });
}
