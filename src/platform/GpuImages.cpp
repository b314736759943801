#include "platform/GpuImages.h"

#include "platform/GpuProgram.h"

#include <epoxy/gl.h>

namespace nb::gpu {
namespace {

// A rectangle in pixels from the vertex index (a four-vertex strip), y down from the top edge.
const char* const vertexSource = R"(#version 330 core
uniform ivec2 corner;
uniform ivec2 size;
uniform ivec2 target;
void main() {
    vec2 unit = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vec2 pixel = vec2(corner) + unit * vec2(size);
    gl_Position = vec4(pixel.x / float(target.x) * 2.0 - 1.0, 1.0 - pixel.y / float(target.y) * 2.0, 0.0, 1.0);
}
)";

// Each covered pixel takes exactly its own texel: no filtering, no half-pixel shift.
const char* const fragmentSource = R"(#version 330 core
uniform sampler2D image;
uniform ivec2 corner;
uniform ivec2 target;
out vec4 colour;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    colour = texelFetch(image, ivec2(pixel.x - corner.x, target.y - 1 - pixel.y - corner.y), 0);
}
)";

}  // namespace

std::unique_ptr<ImageLayer> ImageLayer::create(QString* error) {
    QString log;
    const unsigned vertex = compileShader(ShaderStage::Vertex, vertexSource, &log);
    const unsigned fragment = vertex ? compileShader(ShaderStage::Fragment, fragmentSource, &log) : 0;
    const unsigned program = fragment ? linkProgram({vertex, fragment}, &log) : 0;
    deleteShader(vertex);
    deleteShader(fragment);
    if (!program) {
        if (error) *error = QStringLiteral("image layer program: ") + log;
        return nullptr;
    }
    return std::unique_ptr<ImageLayer>(new ImageLayer(program));
}

ImageLayer::ImageLayer(unsigned program)
    : program_(program),
      cornerLocation_(uniformLocation(program, "corner")),
      sizeLocation_(uniformLocation(program, "size")),
      targetLocation_(uniformLocation(program, "target")) {}

ImageLayer::~ImageLayer() {
    clear();
    deleteProgram(program_);
}

void ImageLayer::clear() {
    for (const Texture& t : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
}

void ImageLayer::setImages(const std::vector<const QImage*>& images) {
    clear();
    for (const QImage* image : images) {
        Texture t;
        if (image && !image->isNull()) {
            // Premultiplied 8-bit RGBA, rows top first, as the painter keeps them.
            const QImage rgba = image->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rgba.bytesPerLine() / 4));
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.constBits());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            t.size = rgba.size();
        }
        textures_.push_back(t);
    }
}

void ImageLayer::draw(const FramebufferRef& target, const std::vector<QPoint>& corners) const {
    if (textures_.empty()) return;
    beginPass(target);
    // Premultiplied source over: colour and alpha = src + dst × (1 − src.a).
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2i(targetLocation_, target.width, target.height);
    glActiveTexture(GL_TEXTURE0);
    for (std::size_t i = 0; i < textures_.size() && i < corners.size(); ++i) {
        const Texture& t = textures_[i];
        if (!t.id) continue;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glUniform2i(cornerLocation_, corners[i].x(), corners[i].y());
        glUniform2i(sizeLocation_, t.size.width(), t.size.height());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace nb::gpu
