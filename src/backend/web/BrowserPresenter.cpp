/*
 * Sets up one WebGL program, one vertex buffer and one blend state in the constructor, then
 * replays draw lists against that fixed state. Draw first asks whether the list is the one already
 * on screen. If it is not, Draw uploads the vertices in one go and walks the batches in list
 * order, so later batches blend over earlier ones. TextureFor turns a batch's reference into a GL
 * name, and on a cache miss it goes through the pixel callback and Upload. The GL calls rely on
 * the context made current in the constructor.
 */
#include "backend/web/BrowserPresenter.h"

#include <cstddef>
#include <stdexcept>

namespace qv {

namespace {

// Pixel positions become clip coordinates without flipping y, so y = 0 is the bottom edge. On a
// screen 800 wide, x = 0 gives -1, x = 400 gives 0 and x = 800 gives 1.
constexpr const char* VertexShader = R"(
attribute vec2 position;
attribute vec4 color;
attribute vec2 uv;
uniform vec2 screen;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    vColor = color;
    vUv = uv;
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* FragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    gl_FragColor = vColor * texture2D(picture, vUv);
})";

// Throws on failure with at most 511 characters of the driver's log, so a returned name is a
// compiled shader.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("WebGL shader: ") + log);
    }
    return shader;
}

// These numbers tie the shader's attribute names to the vertex layout set up in the constructor.
enum Attribute : GLuint { Position = 0, Colour = 1, Uv = 2 };

}  // namespace

BrowserPresenter::BrowserPresenter(const char* canvasSelector, TexturePixels pixels)
    : pixels_(std::move(pixels)), textures_([](Texture* t) {
          glDeleteTextures(1, &t->id);
          delete t;
      }) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the clear colour covers the page
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;             // the draw list carries its own soft edges
    attributes.preserveDrawingBuffer = EM_TRUE;  // a frame that is not redrawn stays on screen
    context_ = emscripten_webgl_create_context(canvasSelector, &attributes);
    // Emscripten reports failure as zero or a negative handle, hence the test is not just for
    // zero.
    if (context_ <= 0) throw std::runtime_error("this browser gives no WebGL context");
    emscripten_webgl_make_context_current(context_);

    program_ = glCreateProgram();
    glAttachShader(program_, Compile(GL_VERTEX_SHADER, VertexShader));
    glAttachShader(program_, Compile(GL_FRAGMENT_SHADER, FragmentShader));
    // Attribute locations take effect only at link time, so they must be bound before
    // glLinkProgram.
    glBindAttribLocation(program_, Position, "position");
    glBindAttribLocation(program_, Colour, "color");
    glBindAttribLocation(program_, Uv, "uv");
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) throw std::runtime_error("WebGL program does not link");
    glUseProgram(program_);
    screenUniform_ = glGetUniformLocation(program_, "screen");
    // Setting a uniform needs the program in use. The value is texture unit 0, the unit Draw
    // activates.
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);

    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(Position);
    // The pointers refer to the buffer bound now. Draw refills that same buffer, so they need no
    // setting up again.
    glVertexAttribPointer(Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, x)));
    glEnableVertexAttribArray(Colour);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(Colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, r)));
    glEnableVertexAttribArray(Uv);
    glVertexAttribPointer(Uv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, u)));

    // Untextured triangles sample one white texel, so every batch uses the same program.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // As SDL's blend mode: colour over, alpha accumulated.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

BrowserPresenter::~BrowserPresenter() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteProgram(program_);
    emscripten_webgl_destroy_context(context_);
}

BrowserPresenter::Texture* BrowserPresenter::Upload(const RgbaImage& image) {
    // An empty image yields no texture; TextureFor then returns 0 and Draw leaves the batch out.
    if (image.Empty()) return nullptr;
    auto* t = new Texture;
    glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // Any size: WebGL 1 then wants no mipmaps and clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint BrowserPresenter::TextureFor(const TextureRef& ref) {
    if (ref.kind == TextureRef::Kind::None) return white_;
    Texture* t = textures_.Get(ref, [&] { return Upload(pixels_(ref)); });
    return t ? t->id : 0;
}

bool BrowserPresenter::Draw(const DrawList& list, int width, int height) {
    // Must come before any GL call, so that a skipped frame leaves the canvas as it was.
    if (hasLast_ && IsLastDrawn(list, lastVersion_, last_)) return false;
    glViewport(0, 0, width, height);
    glClearColor(list.clear.r, list.clear.g, list.clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : list.batches) {
        const GLuint texture = TextureFor(batch.texture);
        if (!texture || batch.count == 0) continue;
        // Bound after TextureFor, because an upload in there binds its own new texture.
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                     static_cast<GLsizei>(batch.count));
        ++drawCalls_;
    }
    // Reached only on frames that draw, so skipped frames do not count for the cache.
    textures_.EndFrame();
    RememberDrawn(list, lastVersion_, last_);
    hasLast_ = true;
    return true;
}

}  // namespace qv
