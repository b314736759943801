#include "platform/GpuImages.h"

#include "platform/GpuProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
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

// Alpha is the fourth byte of a pixel in both formats a layer goes up in.
template <class Tile>
std::vector<Tile> classify(const QImage& pixels, int tileSize, int across, int down) {
    std::vector<Tile> tiles(std::size_t(across) * std::size_t(down), Tile::Mixed);
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            const int x0 = tx * tileSize, x1 = std::min(x0 + tileSize, pixels.width());
            const int y1 = std::min((ty + 1) * tileSize, pixels.height());
            bool anyShown = false, anyClear = false;
            for (int y = ty * tileSize; y < y1 && !(anyShown && anyClear); ++y) {
                const uchar* row = pixels.constScanLine(y);
                for (int x = x0; x < x1; ++x) {
                    const uchar a = row[4 * x + 3];
                    anyShown = anyShown || a != 0;
                    anyClear = anyClear || a != 255;
                }
            }
            if (!anyShown) tiles[std::size_t(ty * across + tx)] = Tile::Clear;
            else if (!anyClear) tiles[std::size_t(ty * across + tx)] = Tile::Opaque;
        }
    }
    return tiles;
}

}  // namespace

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
        layer = {0, QSize(), corner, {}, 0};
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
    layer.tilesAcross = (pixels.width() + tileSize - 1) / tileSize;
    layer.tiles = classify<Tile>(pixels, tileSize, layer.tilesAcross, (pixels.height() + tileSize - 1) / tileSize);
}

QRect LayeredPicture::area(int i) const {
    const Layer& layer = layers_[std::size_t(i)];
    return layer.texture ? QRect(layer.corner, layer.size) : QRect();
}

LayeredPicture::Tile LayeredPicture::tileAt(int i, QPoint at) const {
    const Layer& layer = layers_[std::size_t(i)];
    const QPoint inside = at - layer.corner;
    return layer.tiles[std::size_t((inside.y() / tileSize) * layer.tilesAcross + inside.x() / tileSize)];
}

unsigned LayeredPicture::variantFor(const QRect& cell, const std::array<QRect, layerCount>& areas) const {
    unsigned mask = 0;
    for (int i = layerCount - 1; i >= 0; --i) {
        if (!areas[std::size_t(i)].contains(cell)) continue;
        const Tile tile = tileAt(i, cell.topLeft());
        if (tile == Tile::Clear) continue;
        mask |= 1u << i;
        if (tile == Tile::Opaque) return mask;  // nothing below shows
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
            return origin + (from - origin + tileSize - 1) / tileSize * tileSize;
        };
        for (int x = firstEdge(a.left(), corner.x()); x <= a.right(); x += tileSize) xs.push_back(x);
        for (int y = firstEdge(a.top(), corner.y()); y <= a.bottom(); y += tileSize) ys.push_back(y);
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

}  // namespace nb::gpu
