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
// A layer's pixel takes exactly its own texel (no filtering, no half-pixel shift). The program
// with LAYER_n defined draws only where layer n's image lies (the pass is cut into rectangles,
// each drawn by the program of the layers over it), so it needs no test per pixel.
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
    vec4 c = texture(picture, gl_FragCoord.xy / vec2(target));
#ifdef LAYER_0
    c = over(c, layer0, corner0);
#endif
#ifdef LAYER_1
    c = over(c, layer1, corner1);
#endif
    colour = c;
}
)";

// The full-screen triangle from the vertex index.
const char* const vertexSource = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

std::string variant(unsigned shownMask) {
    std::string head = "#version 330 core\n";
    for (int i = 0; i < LayeredPicture::layerCount; ++i)
        if (shownMask & (1u << i)) head += "#define LAYER_" + std::to_string(i) + "\n";
    return head + fragmentSource;
}

}  // namespace

std::unique_ptr<LayeredPicture> LayeredPicture::create(QString* error) {
    QString log;
    const unsigned vertex = compileShader(ShaderStage::Vertex, vertexSource, &log);
    std::array<unsigned, variantCount> programs{};
    bool ok = vertex != 0;
    for (unsigned mask = 0; ok && mask < variantCount; ++mask) {
        const unsigned fragment = compileShader(ShaderStage::Fragment, variant(mask), &log);
        programs[mask] = fragment ? linkProgram({vertex, fragment}, &log) : 0;
        deleteShader(fragment);
        ok = programs[mask] != 0;
    }
    deleteShader(vertex);
    if (!ok) {
        for (unsigned p : programs) deleteProgram(p);
        if (error) *error = QStringLiteral("layered picture program: ") + log;
        return nullptr;
    }
    return std::unique_ptr<LayeredPicture>(new LayeredPicture(programs));
}

LayeredPicture::LayeredPicture(const std::array<unsigned, variantCount>& programs) : programs_(programs) {}

LayeredPicture::~LayeredPicture() {
    for (Layer& layer : layers_) glDeleteTextures(1, &layer.texture);
    for (unsigned p : programs_) deleteProgram(p);
}

void LayeredPicture::setLayer(int i, const QImage& image, QPoint corner) {
    Layer& layer = layers_[std::size_t(i)];
    layer.corner = corner;
    if (image.isNull()) {
        glDeleteTextures(1, &layer.texture);
        layer = {0, QSize(), corner};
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
}

QRect LayeredPicture::area(int i) const {
    const Layer& layer = layers_[std::size_t(i)];
    return layer.texture ? QRect(layer.corner, layer.size) : QRect();
}

void LayeredPicture::draw(const RenderTarget& picture, const FramebufferRef& target,
                          const std::array<bool, layerCount>& shown) const {
    // The target is cut at every edge of a shown layer into rectangles that each lie wholly
    // inside or outside of every layer.
    const QRect whole(0, 0, target.width, target.height);
    std::array<QRect, layerCount> areas;
    std::vector<int> xs{0, target.width}, ys{0, target.height};
    for (int i = 0; i < layerCount; ++i) {
        if (!shown[std::size_t(i)]) continue;
        areas[std::size_t(i)] = area(i) & whole;
        if (areas[std::size_t(i)].isEmpty()) continue;
        xs.insert(xs.end(), {areas[std::size_t(i)].left(), areas[std::size_t(i)].right() + 1});
        ys.insert(ys.end(), {areas[std::size_t(i)].top(), areas[std::size_t(i)].bottom() + 1});
    }
    for (std::vector<int>* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }

    beginPass(target);
    glDisable(GL_BLEND);  // every pixel is written whole
    glEnable(GL_SCISSOR_TEST);
    picture.bindForSampling(0);
    for (int i = 0; i < layerCount; ++i) {
        glActiveTexture(GL_TEXTURE1 + i);
        glBindTexture(GL_TEXTURE_2D, layers_[std::size_t(i)].texture);
    }
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            const QRect cell(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
            unsigned mask = 0;
            for (int i = 0; i < layerCount; ++i)
                if (areas[std::size_t(i)].contains(cell)) mask |= 1u << i;
            use(programs_[mask], target);
            // Scissor boxes count rows from the bottom edge.
            glScissor(cell.left(), target.height - 1 - cell.bottom(), cell.width(), cell.height());
            drawFullScreenTriangle();
        }
    }
    for (int i = layerCount; i >= 0; --i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDisable(GL_SCISSOR_TEST);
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
