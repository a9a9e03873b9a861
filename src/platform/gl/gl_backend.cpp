#include "platform/gl/gl_backend.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/result.h"
#include "engine/platform/screen.h"
#include "platform/gl/raster_batches.h"

namespace jig {

namespace {

// Positions arrive in world (or interface) space already multiplied out by the renderers, so one
// program serves quads and meshes: mesh vertices are moved by their model matrix on the CPU while the
// frame is recorded, so that consecutive meshes with one texture and state (every piece of a jigsaw,
// then every shadow) go to the GPU as one draw call.
constexpr const char* kVertexShader = R"(#version 300 es
uniform mat4 uViewProjection;
uniform mat4 uModel;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Textures are uploaded row 0 (the picture's top row) first, so t = 0 is the top: flipping v here gives
// the engine's v-up texture coordinates without copying pixels on upload.
// uAlphaCutoff: mask quads discard at or below their cut-off so only covered pixels write the stencil;
// depth-tested passes discard fully transparent texels so they do not write depth. Every other draw
// uses the variant without it: a shader that cannot discard lets the rasteriser test the stencil and
// depth before shading, so pixels a mask rejects cost no texture reads.
std::string FragmentShader(bool alphaCutoff) {
  return std::string(R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform int uShade;
uniform float uAlphaCutoff;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec4 color = uShade == 1 ? vec4(vColor.rgb, vColor.a * texel.a) : texel * vColor;
)") + (alphaCutoff ? "  if (color.a <= uAlphaCutoff) discard;\n" : "") +
         R"(  fragColor = color;
}
)";
}

constexpr GLuint kPositionAttrib = 0;
constexpr GLuint kUvAttrib = 1;
constexpr GLuint kColorAttrib = 2;
constexpr float kNoCutoff = -1.0f;
constexpr int kEvictionInterval = 60;  // frames between sweeps for unused textures
constexpr size_t kStreamSliceVertices = 16384;  // the mesh stream's upload slice (its indices: three times)

struct Vertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
};

// A vertex array over a vertex and an index buffer of Vertex, the layout every draw here uses.
void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glEnableVertexAttribArray(kPositionAttrib);
  glVertexAttribPointer(kPositionAttrib, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(kUvAttrib);
  glVertexAttribPointer(kUvAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(kColorAttrib);
  glVertexAttribPointer(kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
}
static_assert(sizeof(Vertex) == 24);

// Clamps first, because converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
uint8_t ToByte(float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Handles in Texture::GpuSlot::id and Mesh::GpuSlot::vao are ours, not GL names: they are never reused,
// not even across backends, so a slot copied with its texture or left behind by a destroyed backend
// can never point at someone else's GL object.
std::atomic<uint32_t> nextHandle{1};
uint32_t NewHandle() { return nextHandle.fetch_add(1, std::memory_order_relaxed); }

Result<GLuint> Compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return Failure{std::string("Shader did not compile: ") + log};
  }
  return shader;
}

// How a draw samples its texture. Mipmaps only pay where a texture is drawn smaller than it is (pieces
// of a zoomed-out table): a sprite or picture drawn at its size or larger samples level 0 either way,
// and a software GPU spends a good part of its fill on the trilinear path.
enum class Sampling : uint8_t { Bilinear, Trilinear, Nearest, NearestMipmap };
constexpr int kSamplingCount = 4;

// Above this many texels per screen pixel a texture is sampled through its mipmaps: below it plain
// bilinear still reads every texel, so nothing shimmers, and the trilinear blend would take less
// than a third of the next level.
constexpr float kMinifiedTexelsPerPixel = 1.25f;

Sampling SamplingFor(TextureFilter filter, bool mipmapped) {
  if (filter == TextureFilter::Nearest) return mipmapped ? Sampling::NearestMipmap : Sampling::Nearest;
  return mipmapped ? Sampling::Trilinear : Sampling::Bilinear;
}

// Texels per screen pixel along the quad's longer-stretched edge (lower-left to lower-right, and
// lower-right to upper-right); a quad behind the camera or of no size counts as minified.
float QuadTexelsPerPixel(const Mat4& viewProjection, Vec2i screen, const std::array<Vec3, 4>& corners,
                         const std::array<Vec2, 4>& uvs, Vec2i textureSize) {
  Vec2 px[3];
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = viewProjection.TransformPoint(corners[static_cast<size_t>(i)]);
    px[i] = {p.x * 0.5f * static_cast<float>(screen.x), p.y * 0.5f * static_cast<float>(screen.y)};
  }
  float ratio = 0;
  for (int e = 0; e < 2; ++e) {
    const Vec2 d = px[e + 1] - px[e];
    const Vec2 uv = uvs[static_cast<size_t>(e + 1)] - uvs[static_cast<size_t>(e)];
    const float texels = std::hypot(uv.x * static_cast<float>(textureSize.x), uv.y * static_cast<float>(textureSize.y));
    const float pixels = std::hypot(d.x, d.y);
    if (!(pixels > 0)) return texels > 0 ? kMinifiedTexelsPerPixel * 2 : 0;
    ratio = std::max(ratio, texels / pixels);
  }
  return std::isfinite(ratio) ? ratio : kMinifiedTexelsPerPixel * 2;
}

// The level of `mesh` to draw under `mvp`: the coarsest whose size limit its on-screen bounds keep to.
const Mesh& DetailFor(const Mesh& mesh, const Mat4& mvp, Vec2i screen) {
  if (mesh.coarser.empty()) return mesh;
  // Named copies, not a structured binding: clang 14 (the fuzz build) cannot capture one in a lambda.
  const std::pair<Vec3, Vec3> bounds = mesh.Bounds();
  const Vec3 lo = bounds.first, hi = bounds.second;
  auto pixel = [&](float x, float y) {
    const Vec3 p = mvp.TransformPoint({x, y, lo.z});
    return Vec2{p.x * 0.5f * static_cast<float>(screen.x), p.y * 0.5f * static_cast<float>(screen.y)};
  };
  const Vec2 origin = pixel(lo.x, lo.y);
  const float extent = std::max((pixel(hi.x, lo.y) - origin).Length(), (pixel(lo.x, hi.y) - origin).Length());
  size_t fits = 0;  // how many levels this size keeps to
  while (fits < mesh.coarser.size() && extent <= mesh.coarser[fits].maxPixels) ++fits;
  // Only the level drawn is made (levels are made on first use): those between are not needed here.
  for (size_t i = fits; i > 0; --i) {
    if (const std::shared_ptr<Mesh>& level = mesh.coarser[i - 1].Get()) return *level;
  }
  return mesh;
}

// What a run of batched quads has in common.
struct QuadState {
  GLuint texture = 0;
  Sampling sampling = Sampling::Bilinear;
  StencilTest stencil = StencilTest::None;
  BlendMode blend = BlendMode::Alpha;
  ShadeMode shade = ShadeMode::Textured;
  float alphaCutoff = kNoCutoff;
  bool mask = false;  // drawn inside a stencil pass: writes the stencil, not colour
  // Every pixel it draws is opaque (an opaque texture at full alpha): blending would give the source
  // itself, so it is skipped, and the software rasteriser need not read the pixels underneath.
  bool opaque = false;
  // Equality decides whether neighbouring quads merge into one draw call, so any new state that
  // affects drawing must be a member here. The stencil reference is kept outside and compared
  // separately in AddQuad.
  bool operator==(const QuadState&) const = default;
};

struct GpuMesh;

// The frame is recorded into these first, so that all quad vertices go to the GPU in one upload.
struct ViewOp {
  Mat4 viewProjection;
  bool depthTest = false;
  bool clearDepth = true;
};
struct MaskBeginOp {
  uint8_t ref = 1;
  bool clearStencil = false;
};
struct MaskEndOp {};
struct QuadsOp {
  QuadState state;
  uint8_t ref = 0;
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};
// A run of meshes sharing state, already in world space in the frame's mesh stream.
struct MeshOp {
  QuadState state;
  uint8_t ref = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};
using Op = std::variant<ViewOp, MaskBeginOp, MaskEndOp, QuadsOp, MeshOp>;

struct GpuTexture {
  GLuint name = 0;
  const Texture* source = nullptr;  // compared, never dereferenced: the texture may be gone
  uint64_t version = 0;
  int width = 0, height = 0;
  bool mipmaps = false;  // the mip levels below 0 hold this version's pixels
  bool opaque = false;   // every texel of this version has full alpha
  uint64_t lastUsedFrame = 0;
};

// A mesh as last checked: its indices all within its vertices at these counts. The vertices are read
// from the mesh itself while the frame's stream is built (a copy per piece would double what the
// largest jigsaw keeps); `source` is compared, never dereferenced here.
struct GpuMesh {
  const Mesh* source = nullptr;
  uint64_t version = 0;
  size_t vertexCount = 0, indexCount = 0;
  bool drawable = false;
  uint64_t lastUsedFrame = 0;
};

}  // namespace

struct GlBackend::Impl {
  Screen& window;
  GlBackendOptions options;

  // A linked program and where its uniforms are.
  struct Program {
    GLuint name = 0;
    GLint viewProjection = -1, model = -1, shade = -1, cutoff = -1, texture = -1;
  };
  Program programs[2];  // [0] draws every pixel it covers, [1] discards at the alpha cut-off
  Mat4 replayViewProjection;  // the current view's, given to a program when it is next used
  uint64_t viewSerial = 0;
  GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
  GLuint meshVao = 0, meshVbo = 0, meshIbo = 0;
  uint32_t indexCapacityQuads = 0;
  GLuint whiteTexture = 0;
  GLuint samplers[kSamplingCount] = {};
  GLint maxTextureSize = 0;

  bool useFbo = false;
  GLuint fbo = 0, fboColor = 0, fboDepthStencil = 0;
  Vec2i fboSize;

  std::unordered_map<uint32_t, GpuTexture> textures;
  std::unordered_map<uint32_t, GpuMesh> meshes;
  uint64_t frame = 0;
  Vec2i lastFrameSize;
  FrameStats stats;
  bool glErrorLogged = false;
  GLsync frameFence = nullptr;  // the last presented frame's end

  // Per-frame recording, kept between frames for their capacity.
  std::vector<Vertex> vertices;
  // The mesh stream: what was asked for this frame, and its vertices in world space. A mesh asked for
  // exactly as in the last frame, at the same place in the stream, keeps what the GPU holds: an idle
  // table uploads nothing, and a dragged piece rewrites only its own vertices.
  struct MeshInput {
    const GpuMesh* mesh;
    const Mesh* source;  // alive for the whole Execute that recorded it
    uint64_t version;
    Mat4 model;
    Color color;
    uint32_t firstVertex, firstIndex;  // where it sits in the stream
    bool operator==(const MeshInput& o) const {
      return mesh == o.mesh && version == o.version && firstVertex == o.firstVertex &&
             firstIndex == o.firstIndex && model.m == o.model.m && color == o.color;
    }
  };
  // `lastMeshInputs`: what the GPU's stream holds. Cleared whenever that is no longer known.
  std::vector<MeshInput> meshInputs, lastMeshInputs;
  std::vector<Vertex> meshVertices;  // the slice being written (UploadMeshStream)
  std::vector<uint32_t> meshIndices;
  bool meshStreamDirty = false;
  uint32_t meshIndexCount = 0;   // indices asked for so far this frame
  uint32_t meshVertexCount = 0;  // and vertices
  size_t meshVboCapacity = 0, meshIboCapacity = 0;
  std::vector<Op> ops;

  // GL state as last set, to skip redundant calls.
  struct Applied {
    GLuint texture = ~0u;
    int sampling = -1;
    int stencilMode = -1;  // StencilTest as int, or 3 for mask writing
    uint8_t ref = 0;
    int blend = -1;
    int blending = -1;  // GL_BLEND on (1) or off (0)
    int program = -1;
    uint64_t view[2] = {~uint64_t{0}, ~uint64_t{0}};  // viewSerial each program last saw
    int shade[2] = {-1, -1};
    float cutoff = -2;  // of programs[1], the only one that reads it
  } applied;
  bool depthTestOn = false;
  RasterBatches meshBatches;

  Impl(Screen& w, GlBackendOptions o) : window(w), options(o) {}

  Result<void> Init();
  void Destroy();
  bool EnsureFbo(Vec2i size);
  void DestroyFbo();
  void EnsureQuadIndices(uint32_t quads);

  // `minified`: this draw wants the texture's mipmaps (made on first such draw).
  GLuint ResolveTexture(const Texture* texture, bool minified, Sampling& sampling);
  GLuint ResolveQuadTexture(const Texture* texture, const Mat4& viewProjection, const std::array<Vec3, 4>& corners,
                            const std::array<Vec2, 4>& uvs, Sampling& sampling);
  const GpuMesh* ResolveMesh(const Mesh& mesh);
  // A textured, plainly blended draw of this (resolved) texture and colour covers what is under it.
  bool DrawsOpaque(const Texture* texture, BlendMode blend, ShadeMode shade, Color color) const;
  void EvictUnused();
  void TrimTextures();

  void Record(const DrawList& list);
  void Replay();
  void ApplyState(const QuadState& state, uint8_t ref);
  void AddQuad(const QuadState& state, uint8_t ref, const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
               Color color);
  void AddMesh(const QuadState& state, uint8_t ref, const GpuMesh& mesh, const Mat4& model, Color color);
  void BuildMeshStream();
  void UploadMeshStream();

  GLuint TargetFramebuffer() const { return useFbo ? fbo : 0; }
};

Result<void> GlBackend::Impl::Init() {
  window.MakeCurrent();
  for (int variant = 0; variant < 2; ++variant) {
    const Result<GLuint> vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    if (!vs) return Failure{vs.Error()};
    const std::string fragment = FragmentShader(variant == 1);
    const Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str());
    if (!fs) {
      glDeleteShader(*vs);
      return Failure{fs.Error()};
    }
    Program& p = programs[variant];
    p.name = glCreateProgram();
    glAttachShader(p.name, *vs);
    glAttachShader(p.name, *fs);
    glLinkProgram(p.name);
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(p.name, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[1024] = {};
      glGetProgramInfoLog(p.name, sizeof log, nullptr, log);
      return Failure{std::string("Shader program did not link: ") + log};
    }
    p.viewProjection = glGetUniformLocation(p.name, "uViewProjection");
    p.model = glGetUniformLocation(p.name, "uModel");
    p.shade = glGetUniformLocation(p.name, "uShade");
    p.cutoff = glGetUniformLocation(p.name, "uAlphaCutoff");
    p.texture = glGetUniformLocation(p.name, "uTexture");
  }

  MakeVertexArray(quadVao, quadVbo, quadIbo);
  MakeVertexArray(meshVao, meshVbo, meshIbo);
  glBindVertexArray(0);
  EnsureQuadIndices(256);

  // A null texture draws plain colour through the same program.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  glGenSamplers(kSamplingCount, samplers);
  const GLint minFilters[kSamplingCount] = {GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST};
  for (int i = 0; i < kSamplingCount; ++i) {
    const bool nearest = i >= static_cast<int>(Sampling::Nearest);
    glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, minFilters[i]);
    glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  switch (options.target) {
    case FrameTarget::Window:
      useFbo = false;
      break;
    case FrameTarget::Framebuffer:
      useFbo = true;
      break;
    case FrameTarget::Auto:
      useFbo = !window.IsOffscreen();
      break;
  }
  if (!useFbo && window.StencilBits() < 8) {
    // Masks need the stencil; our own framebuffer always has one.
    Log::Warning("The window has no 8-bit stencil buffer; drawing through a framebuffer object");
    useFbo = true;
  }
  if (useFbo && !EnsureFbo(window.DrawableSize())) return Failure{"Could not create the frame's framebuffer object"};
  meshBatches.Configure(IsSoftwareRenderer(), options.softwareRasterBatchTriangles);
  return {};
}

void GlBackend::Impl::Destroy() {
  window.MakeCurrent();
  if (frameFence) glDeleteSync(frameFence);
  frameFence = nullptr;
  meshBatches.Release();
  for (auto& [handle, t] : textures) glDeleteTextures(1, &t.name);
  textures.clear();
  meshes.clear();
  if (meshVao) glDeleteVertexArrays(1, &meshVao);
  if (meshVbo) glDeleteBuffers(1, &meshVbo);
  if (meshIbo) glDeleteBuffers(1, &meshIbo);
  DestroyFbo();
  if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  if (samplers[0]) glDeleteSamplers(kSamplingCount, samplers);
  if (quadVao) glDeleteVertexArrays(1, &quadVao);
  if (quadVbo) glDeleteBuffers(1, &quadVbo);
  if (quadIbo) glDeleteBuffers(1, &quadIbo);
  for (Program& p : programs) {
    if (p.name) glDeleteProgram(p.name);
    p.name = 0;
  }
}

// Recreates the attachments only when the size changes, so calling it each frame is cheap. On
// failure everything is released and false is returned. After a rebuild framebuffer 0 is bound, so
// the caller has to bind its target again.
bool GlBackend::Impl::EnsureFbo(Vec2i size) {
  // A minimised window can report a zero size, and zero-sized attachments would make the
  // framebuffer incomplete; one pixel is the least it will use.
  size.x = std::max(size.x, 1);
  size.y = std::max(size.y, 1);
  if (fbo && size == fboSize) return true;
  DestroyFbo();
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &fboColor);
  glGenRenderbuffers(1, &fboDepthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, fboColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, fboDepthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fboDepthStencil);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    DestroyFbo();
    return false;
  }
  // Stored only once the framebuffer is complete, so that the early return above never accepts a
  // failed one.
  fboSize = size;
  return true;
}

void GlBackend::Impl::DestroyFbo() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (fboColor) glDeleteRenderbuffers(1, &fboColor);
  if (fboDepthStencil) glDeleteRenderbuffers(1, &fboDepthStencil);
  // Zeroing the names makes a second call harmless and tells EnsureFbo that it has to build anew.
  fbo = fboColor = fboDepthStencil = 0;
  fboSize = {};
}

// Every quad is two triangles over its own four vertices, so one fixed index pattern serves all
// batches; it only grows.
void GlBackend::Impl::EnsureQuadIndices(uint32_t quads) {
  if (quads <= indexCapacityQuads) return;
  // Doubling keeps rebuilds rare: a frame with 600 quads goes 256, 512, 1024, giving 6144 indices,
  // and the next rebuild waits until a frame exceeds 1024 quads.
  uint32_t capacity = std::max<uint32_t>(indexCapacityQuads, 256);
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
  // Quad 2 gets vertices 8, 9, 10 and 8, 10, 11: both triangles share the diagonal from the first
  // corner to the third, so corners must arrive in order around the outline.
  for (uint32_t q = 0; q < capacity; ++q) {
    const uint32_t v = q * 4;
    uint32_t* i = &indices[static_cast<size_t>(q) * 6];
    i[0] = v;
    i[1] = v + 1;
    i[2] = v + 2;
    i[3] = v;
    i[4] = v + 2;
    i[5] = v + 3;
  }
  glBindVertexArray(quadVao);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Leaves no vertex array bound, so a caller in the middle of drawing must bind its own again, as
  // Replay does.
  glBindVertexArray(0);
  indexCapacityQuads = capacity;
}

namespace {

// The mip levels below level 0, made here and uploaded level by level. A software GL runs
// glGenerateMipmap as blits whose shaders it compiles first, which made the first frame of a level wait
// on the compiler. Each texel of a level is the bilinear sample of the level above at its centre, as
// those blits take it: the 2 x 2 average for even sizes, weighted neighbours where a size is odd.
void UploadMipLevels(const Texture& texture) {
  struct Tap {
    int i0, i1;
    float f;
  };
  auto taps = [](int from, int to, std::vector<Tap>& out) {
    out.resize(static_cast<size_t>(to));
    for (int x = 0; x < to; ++x) {
      const float p = (static_cast<float>(x) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
      const int i0 = static_cast<int>(std::floor(p));
      const float f = p - static_cast<float>(i0);
      out[static_cast<size_t>(x)] = {std::clamp(i0, 0, from - 1), std::clamp(i0 + 1, 0, from - 1), f};
    }
  };
  int w = texture.Width(), h = texture.Height();
  std::vector<Rgba8> above(texture.Pixels().begin(), texture.Pixels().begin() + static_cast<ptrdiff_t>(w) * h);
  std::vector<Rgba8> level;
  std::vector<Tap> tx, ty;
  for (int l = 1; w > 1 || h > 1; ++l) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    taps(w, nw, tx);
    taps(h, nh, ty);
    level.resize(static_cast<size_t>(nw) * nh);
    for (int y = 0; y < nh; ++y) {
      const Tap& v = ty[static_cast<size_t>(y)];
      const Rgba8* r0 = &above[static_cast<size_t>(v.i0) * w];
      const Rgba8* r1 = &above[static_cast<size_t>(v.i1) * w];
      for (int x = 0; x < nw; ++x) {
        const Tap& u = tx[static_cast<size_t>(x)];
        const float w00 = (1 - u.f) * (1 - v.f), w10 = u.f * (1 - v.f), w01 = (1 - u.f) * v.f, w11 = u.f * v.f;
        auto mix = [&](uint8_t Rgba8::*c) {
          const float value = w00 * (r0[u.i0].*c) + w10 * (r0[u.i1].*c) + w01 * (r1[u.i0].*c) + w11 * (r1[u.i1].*c);
          return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
        };
        level[static_cast<size_t>(y) * nw + x] = {mix(&Rgba8::r), mix(&Rgba8::g), mix(&Rgba8::b), mix(&Rgba8::a)};
      }
    }
    glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    above.swap(level);
    w = nw;
    h = nh;
  }
}

}  // namespace

// The GL texture for `texture`, uploading it when it is new or stale; 0 when it cannot be drawn.
GLuint GlBackend::Impl::ResolveTexture(const Texture* texture, bool minified, Sampling& sampling) {
  sampling = Sampling::Nearest;
  if (!texture) return whiteTexture;
  const int w = texture->Width(), h = texture->Height();
  if (w <= 0 || h <= 0 || !texture->PixelsComplete()) return 0;
  if (w > maxTextureSize || h > maxTextureSize) {
    if (texture->gpu.owner != this) {
      Log::Error("Texture " + texture->name + " is larger than the GPU allows (" + std::to_string(w) + "x" +
                 std::to_string(h) + ")");
      texture->gpu.owner = this;  // log once
      texture->gpu.id = 0;
    }
    return 0;
  }

  GpuTexture* entry = nullptr;
  if (texture->gpu.owner == this) {
    auto it = textures.find(texture->gpu.id);
    if (it != textures.end() && it->second.source == texture) entry = &it->second;
  }
  const bool fresh = entry == nullptr;
  if (fresh) {
    const uint32_t handle = NewHandle();
    entry = &textures[handle];
    entry->source = texture;
    glGenTextures(1, &entry->name);
    texture->gpu = {handle, 0, this};
  }
  entry->lastUsedFrame = frame;
  const bool stale = fresh || entry->version != texture->Version();
  const bool mipmapped = minified && texture->mipmaps;
  sampling = SamplingFor(texture->filter, mipmapped);
  if (!stale && (!mipmapped || entry->mipmaps)) return entry->name;

  glBindTexture(GL_TEXTURE_2D, entry->name);
  applied.texture = entry->name;
  if (stale) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (fresh || entry->width != w || entry->height != h) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texture->Pixels().data());
    }
    entry->width = w;
    entry->height = h;
    entry->version = texture->Version();
    entry->mipmaps = false;
    entry->opaque =
        std::all_of(texture->Pixels().begin(), texture->Pixels().end(), [](const Rgba8& p) { return p.a == 255; });
    texture->gpu.uploadedVersion = entry->version;
    ++stats.textureUploads;
  }
  if (mipmapped && !entry->mipmaps) {
    UploadMipLevels(*texture);
    entry->mipmaps = true;
  }
  // GL now holds every level this texture draws with: a CPU copy its source can give back goes.
  if (!texture->mipmaps || entry->mipmaps) texture->DropPixels();
  return entry->name;
}

bool GlBackend::Impl::DrawsOpaque(const Texture* texture, BlendMode blend, ShadeMode shade, Color color) const {
  if (blend != BlendMode::Alpha || shade != ShadeMode::Textured || color.a < 1.0f) return false;
  if (!texture) return true;  // plain colour
  if (texture->gpu.owner != this) return false;
  const auto it = textures.find(texture->gpu.id);
  return it != textures.end() && it->second.source == texture && it->second.opaque;
}

GLuint GlBackend::Impl::ResolveQuadTexture(const Texture* texture, const Mat4& viewProjection,
                                           const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                                           Sampling& sampling) {
  const bool minified = texture && texture->mipmaps &&
                        QuadTexelsPerPixel(viewProjection, lastFrameSize, corners, uvs,
                                           {texture->Width(), texture->Height()}) > kMinifiedTexelsPerPixel;
  return ResolveTexture(texture, minified, sampling);
}

const GpuMesh* GlBackend::Impl::ResolveMesh(const Mesh& mesh) {
  GpuMesh* entry = nullptr;
  if (mesh.gpu.owner == this) {
    auto it = meshes.find(mesh.gpu.vao);
    if (it != meshes.end() && it->second.source == &mesh) entry = &it->second;
  }
  if (!entry) {
    const uint32_t handle = NewHandle();
    entry = &meshes[handle];
    entry->source = &mesh;
    mesh.gpu = {handle, 0, 0, 0, this};
  }
  entry->lastUsedFrame = frame;
  // The counts guard a mesh edited without Apply(): the stream must never read past its vertices.
  if (entry->version == mesh.Version() && entry->vertexCount == mesh.positions.size() &&
      entry->indexCount == mesh.indices.size()) {
    return entry->drawable ? entry : nullptr;
  }

  entry->version = mesh.Version();
  mesh.gpu.uploadedVersion = entry->version;
  const size_t count = mesh.positions.size();
  entry->vertexCount = count;
  entry->indexCount = mesh.indices.size();
  entry->drawable = false;
  const bool indicesValid =
      std::all_of(mesh.indices.begin(), mesh.indices.end(), [count](uint32_t i) { return i < count; });
  if (!indicesValid) {
    // An index past the vertices would read outside the buffer on the GPU; the mesh is not drawn.
    Log::Error("Mesh " + mesh.name + " has indices past its vertices; it is not drawn");
    return nullptr;
  }
  entry->drawable = !mesh.indices.empty();
  ++stats.meshUploads;
  return entry->drawable ? entry : nullptr;
}

void GlBackend::Impl::AddMesh(const QuadState& state, uint8_t ref, const GpuMesh& mesh, const Mat4& model,
                              Color color) {
  MeshOp* run = ops.empty() ? nullptr : std::get_if<MeshOp>(&ops.back());
  if (!run || !(run->state == state) || run->ref != ref) {
    ops.emplace_back(MeshOp{state, ref, meshIndexCount, 0});
    run = &std::get<MeshOp>(ops.back());
  }
  const auto count = static_cast<uint32_t>(mesh.indexCount);
  run->indexCount += count;
  meshInputs.push_back({&mesh, mesh.source, mesh.version, model, color, meshVertexCount, meshIndexCount});
  meshIndexCount += count;
  meshVertexCount += static_cast<uint32_t>(mesh.vertexCount);
}

void GlBackend::Impl::BuildMeshStream() {
  // GpuMesh entries live in an unordered_map (stable addresses) and are only evicted between frames,
  // so equal inputs mean equal vertices. A frame without meshes leaves the stream as it is.
  meshStreamDirty = !meshInputs.empty() && meshInputs != lastMeshInputs;
}

void GlBackend::Impl::UploadMeshStream() {
  if (!meshStreamDirty) return;
  const size_t vertexTotal = meshVertexCount, indexTotal = meshIndexCount;
  // Written into storage kept across frames: a fresh store every frame piles up on a software GPU
  // that has not yet drawn the frames still queued. A quarter to spare covers a table whose pieces
  // change detail as it zooms.
  const size_t vbytes = vertexTotal * sizeof(Vertex), ibytes = indexTotal * sizeof(uint32_t);
  glBindVertexArray(meshVao);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo);
  if (vbytes > meshVboCapacity) {
    meshVboCapacity = vbytes + vbytes / 4;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshVboCapacity), nullptr, GL_DYNAMIC_DRAW);
    lastMeshInputs.clear();
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo);
  if (ibytes > meshIboCapacity) {
    meshIboCapacity = ibytes + ibytes / 4;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshIboCapacity), nullptr, GL_DYNAMIC_DRAW);
    lastMeshInputs.clear();
  }
  // The stream goes up a slice at a time (a CPU copy of the whole frame's would be as large as the
  // buffers themselves), and a slice holds only a run of meshes that changed.
  size_t vertexOffset = 0, indexOffset = 0;  // where the slice being written starts
  auto sendVertices = [&] {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertexOffset * sizeof(Vertex)),
                    static_cast<GLsizeiptr>(meshVertices.size() * sizeof(Vertex)), meshVertices.data());
    stats.meshVerticesUploaded += static_cast<int>(meshVertices.size());
    vertexOffset += meshVertices.size();
    meshVertices.clear();
  };
  auto sendIndices = [&] {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(indexOffset * sizeof(uint32_t)),
                    static_cast<GLsizeiptr>(meshIndices.size() * sizeof(uint32_t)), meshIndices.data());
    indexOffset += meshIndices.size();
    meshIndices.clear();
  };
  // Both lists are in stream order with every mesh at least one vertex long, so one walk finds, for
  // each mesh, last frame's mesh at the same place, if any.
  size_t held = 0;
  for (const MeshInput& in : meshInputs) {
    while (held < lastMeshInputs.size() && lastMeshInputs[held].firstVertex < in.firstVertex) ++held;
    if (held < lastMeshInputs.size() && lastMeshInputs[held] == in) {
      if (!meshVertices.empty()) sendVertices();
      if (!meshIndices.empty()) sendIndices();
      continue;
    }
    if (meshVertices.empty()) vertexOffset = in.firstVertex;
    if (meshIndices.empty()) indexOffset = in.firstIndex;
    const uint32_t base = in.firstVertex;
    const auto& m = in.model.m;
    const bool white = in.color == Color::White();
    const Mesh& mesh = *in.source;
    const size_t count = mesh.positions.size();
    for (size_t i = 0; i < count; ++i) {
      const Vec3 p = mesh.positions[i];
      const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
      const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
      const Vertex v{p.x, p.y, p.z, uv.x, uv.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
      Vertex out = v;
      out.x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
      out.y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
      out.z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
      if (!white) {
        out.r = ToByte(in.color.r * v.r / 255.0f);
        out.g = ToByte(in.color.g * v.g / 255.0f);
        out.b = ToByte(in.color.b * v.b / 255.0f);
        out.a = ToByte(in.color.a * v.a / 255.0f);
      }
      meshVertices.push_back(out);
    }
    for (uint32_t index : mesh.indices) meshIndices.push_back(base + index);
    if (meshVertices.size() >= kStreamSliceVertices) sendVertices();
    if (meshIndices.size() >= kStreamSliceVertices * 3) sendIndices();
  }
  if (!meshVertices.empty()) sendVertices();
  if (!meshIndices.empty()) sendIndices();
  glBindVertexArray(quadVao);
  meshStreamDirty = false;
  lastMeshInputs.swap(meshInputs);  // meshInputs is not read again this frame
}

void GlBackend::Impl::TrimTextures() {
  if (options.textureBudgetBytes == 0) return;
  // Mipmaps add a third to the base level.
  const auto bytesOf = [](const GpuTexture& t) {
    const size_t base = static_cast<size_t>(t.width) * t.height * 4;
    return t.mipmaps ? base + base / 3 : base;
  };
  size_t total = 0;
  for (const auto& [handle, t] : textures) total += bytesOf(t);
  if (total <= options.textureBudgetBytes) return;
  // Only textures this frame did not draw may go: the least recently drawn first.
  std::vector<decltype(textures)::iterator> idle;
  for (auto it = textures.begin(); it != textures.end(); ++it) {
    if (it->second.lastUsedFrame < frame) idle.push_back(it);
  }
  std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastUsedFrame < b->second.lastUsedFrame; });
  for (auto it : idle) {
    if (total <= options.textureBudgetBytes) break;
    total -= bytesOf(it->second);
    glDeleteTextures(1, &it->second.name);
    if (applied.texture == it->second.name) applied.texture = ~0u;
    textures.erase(it);
  }
}

void GlBackend::Impl::EvictUnused() {
  TrimTextures();
  if (frame % kEvictionInterval != 0 || options.evictAfterFrames <= 0) return;
  const auto limit = static_cast<uint64_t>(options.evictAfterFrames);
  for (auto it = textures.begin(); it != textures.end();) {
    if (frame - it->second.lastUsedFrame > limit) {
      glDeleteTextures(1, &it->second.name);
      if (applied.texture == it->second.name) applied.texture = ~0u;
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (frame - it->second.lastUsedFrame > limit) {
      lastMeshInputs.clear();  // a new entry could take the freed address
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

// Extends the last op when it is a quad run with equal state and reference; otherwise starts a new
// run. Only the very last op is considered, so the drawing order is kept: quads with textures A,
// A, B, A become three runs, not two.
void GlBackend::Impl::AddQuad(const QuadState& state, uint8_t ref, const std::array<Vec3, 4>& corners,
                              const std::array<Vec2, 4>& uvs, Color color) {
  // Taken before the four vertices are appended, so it is the index of the quad being added.
  const auto quadIndex = static_cast<uint32_t>(vertices.size() / 4);
  QuadsOp* run = ops.empty() ? nullptr : std::get_if<QuadsOp>(&ops.back());
  if (run && run->state == state && run->ref == ref) {
    ++run->quadCount;
  } else {
    ops.emplace_back(QuadsOp{state, ref, quadIndex, 1});
  }
  const uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  for (int i = 0; i < 4; ++i) {
    vertices.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, r, g, b, a});
  }
}

void GlBackend::Impl::Record(const DrawList& list) {
  ops.clear();
  vertices.clear();
  meshInputs.clear();
  meshIndexCount = 0;
  meshVertexCount = 0;
  // Each stencil pass writes its own reference value (1, 2, ... 255) instead of clearing the stencil
  // first: pixels of older passes then simply read as "not this pass". A full clear is needed only when
  // the values run out, which saves a full-screen clear per pass (the costly part on a software GPU).
  int ref = 0;
  bool depthTest = false;
  // The depth buffer is cleared with the frame; a view's depth clear is only issued when an earlier
  // depth-tested view drew since, so flat frames pay for no extra full-screen clears.
  bool depthDirty = false;
  Mat4 viewProjection;
  for (const DrawCommand& command : list.commands) {
    if (const auto* view = std::get_if<ViewCmd>(&command)) {
      viewProjection = view->viewProjection;
      const bool clearDepth = view->clearDepth && depthDirty;
      if (clearDepth) depthDirty = false;
      ops.emplace_back(ViewOp{view->viewProjection, view->depthTest, clearDepth});
      depthTest = view->depthTest;
    } else if (const auto* pass = std::get_if<StencilPassCmd>(&command)) {
      MaskBeginOp begin;
      if (ref == 255) {
        ref = 0;
        begin.clearStencil = true;
      }
      begin.ref = static_cast<uint8_t>(++ref);
      ops.emplace_back(begin);
      for (const MaskQuad& mask : pass->masks) {
        QuadState state;
        const GLuint tex = ResolveQuadTexture(mask.texture, viewProjection, mask.corners, mask.uvs, state.sampling);
        if (!tex) continue;
        state.texture = tex;
        state.alphaCutoff = mask.alphaCutoff;
        state.mask = true;
        AddQuad(state, begin.ref, mask.corners, mask.uvs, Color::White());
      }
      ops.emplace_back(MaskEndOp{});
      ++stats.stencilPasses;
    } else if (const auto* quad = std::get_if<QuadCmd>(&command)) {
      StencilTest stencil = quad->stencil;
      if (ref == 0) {
        // No mask has been written this frame: nothing is inside one, everything is outside.
        if (stencil == StencilTest::Inside) continue;
        stencil = StencilTest::None;
      }
      Sampling sampling;
      const GLuint tex = ResolveQuadTexture(quad->texture, viewProjection, quad->corners, quad->uvs, sampling);
      if (!tex) continue;
      QuadState state{tex,         sampling,
                      stencil,     quad->blend,
                      quad->shade, depthTest ? 0.0f : kNoCutoff,
                      false,       DrawsOpaque(quad->texture, quad->blend, quad->shade, quad->color)};
      depthDirty = depthDirty || depthTest;
      AddQuad(state, static_cast<uint8_t>(ref), quad->corners, quad->uvs, quad->color);
    } else if (const auto* meshCmd = std::get_if<MeshCmd>(&command)) {
      if (!meshCmd->mesh) continue;
      StencilTest stencil = meshCmd->stencil;
      if (ref == 0) {
        if (stencil == StencilTest::Inside) continue;
        stencil = StencilTest::None;
      }
      const GpuMesh* gpuMesh = ResolveMesh(DetailFor(*meshCmd->mesh, viewProjection * meshCmd->model, lastFrameSize));
      // Meshes are the jigsaw's pieces, drawn at every size as the table zooms: always mipmapped.
      Sampling sampling;
      const GLuint tex = ResolveTexture(meshCmd->texture, true, sampling);
      if (!gpuMesh || !tex) continue;
      QuadState state{tex,
                      sampling,
                      stencil,
                      BlendMode::Alpha,
                      meshCmd->shade,
                      depthTest ? 0.0f : kNoCutoff,
                      false,
                      DrawsOpaque(meshCmd->texture, BlendMode::Alpha, meshCmd->shade, meshCmd->color)};
      depthDirty = depthDirty || depthTest;
      AddMesh(state, static_cast<uint8_t>(ref), *gpuMesh, meshCmd->model, meshCmd->color);
    }
  }
}

void GlBackend::Impl::ApplyState(const QuadState& state, uint8_t ref) {
  const int variant = state.alphaCutoff == kNoCutoff ? 0 : 1;
  const Program& program = programs[variant];
  if (applied.program != variant) {
    glUseProgram(program.name);
    applied.program = variant;
  }
  if (applied.view[variant] != viewSerial) {
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, replayViewProjection.m.data());
    applied.view[variant] = viewSerial;
  }
  if (applied.texture != state.texture) {
    glBindTexture(GL_TEXTURE_2D, state.texture);
    applied.texture = state.texture;
  }
  if (applied.sampling != static_cast<int>(state.sampling)) {
    glBindSampler(0, samplers[static_cast<int>(state.sampling)]);
    applied.sampling = static_cast<int>(state.sampling);
  }
  if (applied.shade[variant] != static_cast<int>(state.shade)) {
    glUniform1i(program.shade, state.shade == ShadeMode::Silhouette ? 1 : 0);
    applied.shade[variant] = static_cast<int>(state.shade);
  }
  if (variant == 1 && applied.cutoff != state.alphaCutoff) {
    glUniform1f(program.cutoff, state.alphaCutoff);
    applied.cutoff = state.alphaCutoff;
  }
  if (state.mask) return;  // the pass set the stencil and colour state for masks
  if (applied.blending != (state.opaque ? 0 : 1)) {
    if (state.opaque)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    applied.blending = state.opaque ? 0 : 1;
  }
  if (applied.blend != static_cast<int>(state.blend)) {
    if (state.blend == BlendMode::Additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    applied.blend = static_cast<int>(state.blend);
  }
  const int mode = static_cast<int>(state.stencil);
  if (applied.stencilMode != mode || (state.stencil != StencilTest::None && applied.ref != ref)) {
    if (state.stencil == StencilTest::None) {
      glDisable(GL_STENCIL_TEST);
    } else {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(state.stencil == StencilTest::Inside ? GL_EQUAL : GL_NOTEQUAL, ref, 0xFF);
    }
    applied.stencilMode = mode;
    applied.ref = ref;
  }
}

void GlBackend::Impl::Replay() {
  const Vec2i size = lastFrameSize;
  glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer());
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDepthFunc(GL_LEQUAL);
  glClearDepthf(1.0f);
  glClearStencil(0);
  applied = {};
  depthTestOn = false;
  meshBatches.BeginFrame();

  // Quads and the mesh stream are both in world space: the model matrix stays the identity.
  const Mat4 identity;
  for (const Program& p : programs) {
    glUseProgram(p.name);
    glUniform1i(p.texture, 0);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, identity.m.data());
  }
  applied.program = 1;
  replayViewProjection = identity;
  ++viewSerial;
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(quadVao);
  EnsureQuadIndices(static_cast<uint32_t>(vertices.size() / 4));
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  // Orphaning the old store lets the driver keep drawing last frame's vertices while we fill the new one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  UploadMeshStream();

  for (const Op& op : ops) {
    if (const auto* view = std::get_if<ViewOp>(&op)) {
      replayViewProjection = view->viewProjection;
      ++viewSerial;
      depthTestOn = view->depthTest;
      if (depthTestOn)
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
      glDepthMask(depthTestOn ? GL_TRUE : GL_FALSE);
      if (view->clearDepth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthMask(depthTestOn ? GL_TRUE : GL_FALSE);
      }
    } else if (const auto* begin = std::get_if<MaskBeginOp>(&op)) {
      if (begin->clearStencil) glClear(GL_STENCIL_BUFFER_BIT);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_FALSE);
      glDisable(GL_DEPTH_TEST);
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_ALWAYS, begin->ref, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      applied.stencilMode = 3;
    } else if (std::holds_alternative<MaskEndOp>(op)) {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      if (depthTestOn) glEnable(GL_DEPTH_TEST);
      glDepthMask(depthTestOn ? GL_TRUE : GL_FALSE);
      applied.stencilMode = -1;
    } else if (const auto* quads = std::get_if<QuadsOp>(&op)) {
      ApplyState(quads->state, quads->ref);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads->quadCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(quads->firstQuad) * 6 * sizeof(uint32_t)));
      ++stats.drawCalls;
      stats.quads += static_cast<int>(quads->quadCount);
      if (quads->state.opaque) stats.opaqueQuads += static_cast<int>(quads->quadCount);
    } else if (const auto* mesh = std::get_if<MeshOp>(&op)) {
      ApplyState(mesh->state, mesh->ref);
      glBindVertexArray(meshVao);
      meshBatches.DrawTriangles(mesh->firstIndex, mesh->indexCount);
      glBindVertexArray(quadVao);
      ++stats.drawCalls;
      ++stats.meshDrawCalls;
      stats.meshTriangles += static_cast<int>(mesh->indexCount / 3);
    }
  }
  glBindVertexArray(0);
  glEnable(GL_BLEND);
  glBindSampler(0, 0);
  stats.meshBatches = meshBatches.Handovers();  // texture uploads and blits outside the frame see the textures' own state
}

GlBackendResult GlBackend::Create(Screen& window, GlBackendOptions options) {
  GlBackendResult result;
  auto backend = std::make_unique<GlBackend>(Token{}, window, options);
  if (auto ready = backend->impl->Init(); !ready) {
    result.error = ready.Error();
    return result;
  }
  result.backend = std::move(backend);
  return result;
}

GlBackend::GlBackend(Token, Screen& window, GlBackendOptions options) : impl(std::make_unique<Impl>(window, options)) {}

GlBackend::~GlBackend() { impl->Destroy(); }

Vec2i GlBackend::ScreenSize() const { return impl->window.DrawableSize(); }

void GlBackend::Execute(const DrawList& list) {
  Impl& s = *impl;
  s.window.MakeCurrent();
  ++s.frame;
  s.stats = {};
  s.lastFrameSize = s.window.DrawableSize();
  if (s.useFbo && !s.EnsureFbo(s.lastFrameSize)) {
    Log::Error("The frame's framebuffer object could not be resized; drawing to the window");
    s.useFbo = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, s.TargetFramebuffer());
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
  glClearDepthf(1.0f);
  glClearStencil(0);
  glViewport(0, 0, s.lastFrameSize.x, s.lastFrameSize.y);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  s.Record(list);
  s.BuildMeshStream();
  s.Replay();
  s.EvictUnused();

  const GLenum error = glGetError();
  if (error != GL_NO_ERROR && !s.glErrorLogged) {
    char text[64];
    std::snprintf(text, sizeof text, "GL error 0x%04x while drawing a frame", error);
    Log::Error(text);
    s.glErrorLogged = true;
  }
}

void GlBackend::Present() {
  Impl& s = *impl;
  s.window.MakeCurrent();
  if (s.useFbo && (s.options.copyToOffscreenWindow || !s.window.IsOffscreen())) {
    const Vec2i size = s.fboSize;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  }
  if (s.window.IsOffscreen()) {
    // A pbuffer is never swapped, and nothing else ends the frame: the driver would keep queueing
    // every frame's commands (and their memory) for good. Finishing ends each frame as a swap would.
    glFinish();
  }
  s.window.Present();
  // At most one frame in flight: a software GPU that falls behind would otherwise queue frame after
  // frame, each holding its own copy of the streamed vertices (hundreds of megabytes on the largest
  // jigsaw), and a real one would show the player ever older frames. A browser paces its frames
  // itself and may not wait on a fence at all.
#ifndef __EMSCRIPTEN__
  if (s.frameFence) {
    glClientWaitSync(s.frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(s.frameFence);
  }
  s.frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

bool GlBackend::ReadPixelsBottomUp(std::vector<Rgba8>& bottomUp, Vec2i& size) {
  Impl& s = *impl;
  size = s.lastFrameSize;
  if (size.x <= 0 || size.y <= 0) return false;
  s.window.MakeCurrent();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.TargetFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  bottomUp.resize(static_cast<size_t>(size.x) * size.y);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, s.TargetFramebuffer());
  return true;
}

Texture GlBackend::ReadPixels() {
  std::vector<Rgba8> bottomUp;
  Vec2i size;
  if (!ReadPixelsBottomUp(bottomUp, size)) return {};
  // GL counts rows from the bottom; our textures from the top.
  Texture frame(size.x, size.y);
  const size_t rowBytes = static_cast<size_t>(size.x) * sizeof(Rgba8);
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(&frame.Pixels()[static_cast<size_t>(y) * size.x],
                &bottomUp[static_cast<size_t>(size.y - 1 - y) * size.x], rowBytes);
  }
  frame.name = "Frame";
  return frame;
}

const GlBackend::FrameStats& GlBackend::LastFrameStats() const { return impl->stats; }

size_t GlBackend::ResidentTextureCount() const { return impl->textures.size(); }

bool GlBackend::DrawsToFramebufferObject() const { return impl->useFbo; }

}  // namespace jig
