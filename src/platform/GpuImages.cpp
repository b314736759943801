#include "platform/GpuImages.h"

#include "platform/GpuProgram.h"

#include <epoxy/gl.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace nb::gpu {
namespace {

// On Mesa's llvmpipe (22.3) this pass costs about as much as the scene's own shading at 0.75 × the
// size, since a software rasteriser pays for every pixel it writes. Measured without gain: a
// textured rectangle with interpolated coordinates, glBlitFramebuffer, BGRA storage, nearest
// reads instead of texel fetches. Its 8-bit path for filtered blits takes no GLSL shader there,
// so the one pass with the least per-pixel work stays.
//
// The picture is sampled where each pixel's centre falls in it, as a linear blit samples it.
// A layer's pixel takes exactly its own texel (no filtering, no half-pixel shift). The pass is cut
// into rectangles that each lie wholly inside or outside of every layer and within one of its
// tiles; each is drawn by the program that reads what shows there: the layers not clear in it, and
// the picture unless a layer is opaque over it. So no pixel pays a test, and a wall of notes
// stacked deep costs less than the scene alone.
const char* const fragmentSource = R"(
uniform sampler2D picture;
uniform sampler2D layer0;
uniform sampler2D layer1;
uniform ivec2 corner0;
uniform ivec2 corner1;
uniform ivec2 target;
out vec4 colour;

vec4 over(vec4 below, sampler2D layer, ivec2 corner) {
    vec4 above = texelFetch(layer, ivec2(int(gl_FragCoord.x) - corner.x, target.y - 1 - int(gl_FragCoord.y) - corner.y), 0);
    return above + below * (1.0 - above.a);
}

void main() {
#ifdef PICTURE
    vec4 c = texture(picture, gl_FragCoord.xy / vec2(target));
#else
    vec4 c = vec4(0.0);
#endif
#ifdef LAYER_0
    c = over(c, layer0, corner0);
#endif
#ifdef LAYER_1
    c = over(c, layer1, corner1);
#endif
    colour = c;
}
)";

// Rectangles given by their corners in pixels, y down from the target's top edge.
const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec2 corner;
uniform ivec2 target;
void main() {
    gl_Position = vec4(corner.x / float(target.x) * 2.0 - 1.0, 1.0 - corner.y / float(target.y) * 2.0, 0.0, 1.0);
}
)";

std::string variant(unsigned mask, unsigned pictureBit) {
    std::string head = "#version 330 core\n";
    if (mask & pictureBit) head += "#define PICTURE\n";
    for (int i = 0; i < LayeredPicture::layerCount; ++i)
        if (mask & (1u << i)) head += "#define LAYER_" + std::to_string(i) + "\n";
    return head + fragmentSource;
}

// Two triangles covering the rectangle, as corners in pixels.
void appendRectangle(std::vector<float>& corners, const QRect& r) {
    const float left = float(r.left()), top = float(r.top()), right = float(r.right() + 1),
                bottom = float(r.bottom() + 1);
    corners.insert(corners.end(), {left, top, right, top, left, bottom, right, top, right, bottom, left, bottom});
}

}  // namespace

LayerTiles::LayerTiles(const QImage& pixels) : across_((pixels.width() + size - 1) / size) {
    const int down = (pixels.height() + size - 1) / size;
    tiles_.assign(std::size_t(across_) * std::size_t(down), Kind::Mixed);
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across_; ++tx) {
            const int x0 = tx * size, x1 = std::min(x0 + size, pixels.width());
            const int y1 = std::min((ty + 1) * size, pixels.height());
            bool anyShown = false, anyClear = false;
            for (int y = ty * size; y < y1 && !(anyShown && anyClear); ++y) {
                const uchar* row = pixels.constScanLine(y);
                for (int x = x0; x < x1; ++x) {
                    const uchar a = row[4 * x + 3];
                    anyShown = anyShown || a != 0;
                    anyClear = anyClear || a != 255;
                }
            }
            if (!anyShown) tiles_[std::size_t(ty * across_ + tx)] = Kind::Clear;
            else if (!anyClear) tiles_[std::size_t(ty * across_ + tx)] = Kind::Opaque;
        }
    }
}

std::unique_ptr<LayeredPicture> LayeredPicture::create(QString* error) {
    QString log;
    const unsigned vertex = compileShader(ShaderStage::Vertex, vertexSource, &log);
    // The picture alone is what a frame without a shown layer draws, the first frame of a start among them:
    // the other programs are linked when first drawn, so a cold shader cache delays that frame for one only.
    const unsigned picture = vertex ? linkVariant(vertex, pictureBit, &log) : 0;
    if (!picture) {
        deleteShader(vertex);
        if (error) *error = QStringLiteral("layered picture program: ") + log;
        return nullptr;
    }
    std::array<unsigned, variantCount> programs{};
    programs[pictureBit] = picture;
    GLuint vertexArray = 0, vertexBuffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    return std::unique_ptr<LayeredPicture>(new LayeredPicture(vertex, programs, vertexArray, vertexBuffer));
}

unsigned LayeredPicture::linkVariant(unsigned vertex, unsigned mask, QString* log) {
    const unsigned fragment = compileShader(ShaderStage::Fragment, variant(mask, pictureBit), log);
    const unsigned program = fragment ? linkProgram({vertex, fragment}, log) : 0;
    deleteShader(fragment);
    return program;
}

unsigned LayeredPicture::program(unsigned mask) const {
    unsigned& program = programs_[mask];
    if (!program) program = linkVariant(vertex_, mask, nullptr);  // the same text as the picture's: it links
    return program;
}

LayeredPicture::LayeredPicture(unsigned vertex, const std::array<unsigned, variantCount>& programs,
                               unsigned vertexArray, unsigned vertexBuffer)
    : vertex_(vertex), programs_(programs), vertexArray_(vertexArray), vertexBuffer_(vertexBuffer) {}

LayeredPicture::~LayeredPicture() {
    for (Layer& layer : layers_) glDeleteTextures(1, &layer.texture);
    for (unsigned p : programs_) deleteProgram(p);
    deleteShader(vertex_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void LayeredPicture::setLayer(int i, const QImage& image, QPoint corner) {
    Layer& layer = layers_[std::size_t(i)];
    layer.corner = corner;
    if (image.isNull()) {
        glDeleteTextures(1, &layer.texture);
        layer = {0, QSize(), corner, {}};
        return;
    }
    // Premultiplied 8-bit, rows top first, as the painter keeps them: ARGB32 is B, G, R, A in
    // memory on a little-endian machine, which GL takes as it is.
    const bool bgra = image.format() == QImage::Format_ARGB32_Premultiplied && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const QImage pixels = bgra ? image : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (!layer.texture) glGenTextures(1, &layer.texture);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pixels.bytesPerLine() / 4));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width(), pixels.height(), 0, bgra ? GL_BGRA : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.constBits());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    layer.size = pixels.size();
    layer.tiles = LayerTiles(pixels);
}

QRect LayeredPicture::area(int i) const {
    const Layer& layer = layers_[std::size_t(i)];
    return layer.texture ? QRect(layer.corner, layer.size) : QRect();
}

LayerTiles::Kind LayeredPicture::tileAt(int i, QPoint at) const {
    const Layer& layer = layers_[std::size_t(i)];
    return layer.tiles.at(at - layer.corner);
}

unsigned LayeredPicture::variantFor(const QRect& cell, const std::array<QRect, layerCount>& areas) const {
    unsigned mask = 0;
    for (int i = layerCount - 1; i >= 0; --i) {
        if (!areas[std::size_t(i)].contains(cell)) continue;
        const LayerTiles::Kind tile = tileAt(i, cell.topLeft());
        if (tile == LayerTiles::Kind::Clear) continue;
        mask |= 1u << i;
        if (tile == LayerTiles::Kind::Opaque) return mask;  // nothing below shows
    }
    return mask | pictureBit;
}

void LayeredPicture::draw(const RenderTarget& picture, const FramebufferRef& target,
                          const std::array<bool, layerCount>& shown) const {
    // The target is cut at every edge of a shown layer and of its tiles into rectangles that each
    // lie wholly inside or outside of every layer, and within one tile of each.
    const QRect whole(0, 0, target.width, target.height);
    std::array<QRect, layerCount> areas;
    std::vector<int> xs{0, target.width}, ys{0, target.height};
    for (int i = 0; i < layerCount; ++i) {
        if (!shown[std::size_t(i)]) continue;
        const QRect a = areas[std::size_t(i)] = area(i) & whole;
        if (a.isEmpty()) continue;
        const QPoint corner = layers_[std::size_t(i)].corner;
        // The tiles' edges inside the area, from the first one at or after its left and top edges.
        const auto firstEdge = [](int from, int origin) {
            return origin + (from - origin + LayerTiles::size - 1) / LayerTiles::size * LayerTiles::size;
        };
        for (int x = firstEdge(a.left(), corner.x()); x <= a.right(); x += LayerTiles::size) xs.push_back(x);
        for (int y = firstEdge(a.top(), corner.y()); y <= a.bottom(); y += LayerTiles::size) ys.push_back(y);
        xs.insert(xs.end(), {a.left(), a.right() + 1});
        ys.insert(ys.end(), {a.top(), a.bottom() + 1});
    }
    for (std::vector<int>* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }

    // The rectangles of each program; neighbours in a row drawn by the same program are one.
    std::array<std::vector<float>, variantCount> corners;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        QRect run;
        unsigned runVariant = 0;
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            const QRect cell(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
            const unsigned v = variantFor(cell, areas);
            if (!run.isNull() && v == runVariant) {
                run.setRight(cell.right());
                continue;
            }
            if (!run.isNull()) appendRectangle(corners[runVariant], run);
            run = cell;
            runVariant = v;
        }
        appendRectangle(corners[runVariant], run);
    }
    std::vector<float> all;
    std::array<std::pair<GLint, GLsizei>, variantCount> ranges{};
    for (unsigned v = 0; v < variantCount; ++v) {
        ranges[v] = {GLint(all.size() / 2), GLsizei(corners[v].size() / 2)};
        all.insert(all.end(), corners[v].begin(), corners[v].end());
    }

    beginPass(target);
    glDisable(GL_BLEND);  // every pixel is written whole
    GLint passVertexArray = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &passVertexArray);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(float)), all.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    picture.bindForSampling(0);
    for (int i = 0; i < layerCount; ++i) {
        glActiveTexture(GL_TEXTURE1 + i);
        glBindTexture(GL_TEXTURE_2D, layers_[std::size_t(i)].texture);
    }
    for (unsigned v = 0; v < variantCount; ++v) {
        if (ranges[v].second == 0) continue;
        use(program(v), target);
        glDrawArrays(GL_TRIANGLES, ranges[v].first, ranges[v].second);
    }
    for (int i = layerCount; i >= 0; --i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(GLuint(passVertexArray));
    glEnable(GL_BLEND);
    glUseProgram(0);
}

void LayeredPicture::use(unsigned program, const FramebufferRef& target) const {
    glUseProgram(program);
    glUniform2i(uniformLocation(program, "target"), target.width, target.height);
    glUniform1i(uniformLocation(program, "picture"), 0);
    for (int i = 0; i < layerCount; ++i) {
        const std::string n = std::to_string(i);
        glUniform1i(uniformLocation(program, ("layer" + n).c_str()), 1 + i);
        const QPoint corner = layers_[std::size_t(i)].corner;
        glUniform2i(uniformLocation(program, ("corner" + n).c_str()), corner.x(), corner.y());
    }
}

// ---- LayeredImage -------------------------------------------------------------------------------------

namespace {

// Where the GL pass samples the picture for each target pixel along one axis (the pixel's centre,
// clamped to the edge): the lower of the two neighbouring picture pixels, and the weights out of 256
// of it (low half) and of the upper one (high half). The picture has at least two pixels that way.
struct Tap {
    int from = 0;
    std::uint32_t weights = 0;
    unsigned lowerWeight() const { return weights & 0xffffu; }
    unsigned upperWeight() const { return weights >> 16; }
};

std::vector<Tap> taps(int pictureSize, int targetSize) {
    std::vector<Tap> out(static_cast<std::size_t>(targetSize));
    const double step = double(pictureSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double at = (i + 0.5) * step - 0.5;
        int from = int(std::floor(at));
        unsigned upper = unsigned(std::lround((at - from) * 256));
        if (from < 0) from = 0, upper = 0;
        if (from > pictureSize - 2) from = pictureSize - 2, upper = 256;
        out[std::size_t(i)] = {from, (256 - upper) | upper << 16};
    }
    return out;
}

// Per 8-bit channel: (a × aWeight + b × bWeight + 128) / 256, the weights adding up to 256.
std::uint32_t weigh(std::uint32_t a, std::uint32_t b, unsigned aWeight, unsigned bWeight) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 0xffu) * aWeight + ((b >> shift) & 0xffu) * bWeight + 128) >> 8) << shift;
    return out;
}

// Premultiplied source over: below × (255 − alpha) / 255, rounded, plus the source.
std::uint32_t over(std::uint32_t above, std::uint32_t below) {
    const unsigned clear = 255 - (above >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned t = ((below >> shift) & 0xffu) * clear + 128;
        out |= (((above >> shift) & 0xffu) + ((t + (t >> 8)) >> 8)) << shift;
    }
    return out;
}

// The SSE2 loops below compute exactly what these do, four channels (one pixel) in 16-bit lanes at
// a time; what they leave over goes through the plain loops.
#ifdef __SSE2__
__m128i load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// The tap's two pixels in 16-bit lanes, each times its weight.
__m128i weighedPair(const std::uint32_t* picture, const Tap& tap) {
    const __m128i pair = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(picture + tap.from)),
                                           _mm_setzero_si128());
    const __m128i w = _mm_cvtsi32_si128(int(tap.weights));
    const __m128i w4 = _mm_unpacklo_epi32(_mm_unpacklo_epi16(w, w), _mm_unpacklo_epi16(w, w));
    return _mm_mullo_epi16(pair, w4);
}
#endif

// One picture row scaled across: each target pixel weighs the picture's two pixels at its tap.
void scaleAcross(const std::uint32_t* picture, const std::vector<Tap>& across, std::uint32_t* row) {
    const int width = int(across.size());
    int x = 0;
#ifdef __SSE2__
    const __m128i half = _mm_set1_epi16(128);
    for (; x + 2 <= width; x += 2) {
        const __m128i a = weighedPair(picture, across[std::size_t(x)]);
        const __m128i b = weighedPair(picture, across[std::size_t(x) + 1]);
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), half);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(_mm_srli_epi16(sum, 8), sum));
    }
#endif
    for (; x < width; ++x) {
        const Tap& tap = across[std::size_t(x)];
        row[x] = weigh(picture[tap.from], picture[tap.from + 1], tap.lowerWeight(), tap.upperWeight());
    }
}

// The target row between two scaled rows, weighed by the tap, opaque.
void scaleDown(const std::uint32_t* lower, const std::uint32_t* upper, const Tap& tap, std::uint32_t* row, int width) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(int(0xff000000u));
    const __m128i lw = _mm_set1_epi16(short(tap.lowerWeight())), uw = _mm_set1_epi16(short(tap.upperWeight()));
    const auto weighed = [&](__m128i l, __m128i u) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(l, lw), _mm_mullo_epi16(u, uw)), half), 8);
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i l = load(lower + x), u = load(upper + x);
        const __m128i low = weighed(_mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(u, zero));
        const __m128i high = weighed(_mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(u, zero));
        store(row + x, _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; x < width; ++x) row[x] = weigh(lower[x], upper[x], tap.lowerWeight(), tap.upperWeight()) | 0xff000000u;
}

void blendOver(const std::uint32_t* above, std::uint32_t* row, int count) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
    const auto blended = [&](__m128i source, __m128i below) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(below, _mm_sub_epi16(full, alpha)), half);
        return _mm_add_epi16(source, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i s = load(above + x), d = load(row + x);
        const __m128i low = blended(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blended(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        store(row + x, _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) row[x] = over(above[x], row[x]);
}

}  // namespace

void LayeredImage::setLayer(int i, const QImage& image, QPoint corner) {
    Layer& layer = layers_[std::size_t(i)];
    layer.corner = corner;
    layer.image = image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied
                      ? image
                      : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    layer.tiles = layer.image.isNull() ? LayerTiles() : LayerTiles(layer.image);
}

void LayeredImage::draw(const QImage& picture, QImage& into, const std::array<bool, layerCount>& shown) {
    // The taps read pairs of neighbouring pixels.
    const QImage source = picture.width() >= 2 && picture.height() >= 2
                              ? picture
                              : picture.scaled(std::max(2, picture.width()), std::max(2, picture.height()));
    const int width = into.width(), height = into.height();
    const std::vector<Tap> across = taps(source.width(), width), down = taps(source.height(), height);
    std::array<int, 2> scaled{-1, -1};  // the picture row each of rows_ holds
    for (std::vector<std::uint32_t>& r : rows_) r.resize(std::size_t(width));
    const auto scaledRow = [&](int from) {
        std::vector<std::uint32_t>& r = rows_[std::size_t(from & 1)];
        if (scaled[std::size_t(from & 1)] != from)
            scaleAcross(reinterpret_cast<const std::uint32_t*>(source.constScanLine(from)), across, r.data());
        scaled[std::size_t(from & 1)] = from;
        return r.data();
    };
    for (int y = 0; y < height; ++y) {
        // Target rows run top first, the picture's bottom first, as GL counts both.
        const Tap& tap = down[std::size_t(height - 1 - y)];
        auto* row = reinterpret_cast<std::uint32_t*>(into.scanLine(y));
        scaleDown(scaledRow(tap.from), scaledRow(tap.from + 1), tap, row, width);
        for (int i = 0; i < layerCount; ++i)
            if (shown[std::size_t(i)]) layRow(i, y, row, width);
    }
}

void LayeredImage::layRow(int i, int y, std::uint32_t* row, int width) const {
    const Layer& layer = layers_[std::size_t(i)];
    const int inside = y - layer.corner.y();
    if (layer.image.isNull() || inside < 0 || inside >= layer.image.height()) return;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(layer.image.constScanLine(inside));
    const int end = std::min(width, layer.corner.x() + layer.image.width());
    // Tile by tile: a clear one is passed over, an opaque one copied.
    for (int x = std::max(0, layer.corner.x()); x < end;) {
        const int from = x - layer.corner.x();
        const int count = std::min(end - x, LayerTiles::size - from % LayerTiles::size);
        switch (layer.tiles.at({from, inside})) {
        case LayerTiles::Kind::Clear: break;
        case LayerTiles::Kind::Opaque: std::memcpy(row + x, pixels + from, std::size_t(count) * 4); break;
        case LayerTiles::Kind::Mixed: blendOver(pixels + from, row + x, count); break;
        }
        x += count;
    }
}

}  // namespace nb::gpu
