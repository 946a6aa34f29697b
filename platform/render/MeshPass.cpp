/*
 * Draws the scene's meshes and world-space UI panels with OpenGL, camera by camera, through one
 * shader program. Draw first records what the cameras and light look like, then sets up each
 * camera's target, draws its collected items and walks its visible canvases, noting the version of
 * each material it meets. Changed later compares those records with the present to tell whether
 * another frame is needed. GPU buffers are cached per mesh and swept once the mesh is gone. Since
 * all draws share the program and GL state, each one sets everything it depends on, and Restore
 * hands the state back at the end.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/physics/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace touchline::platform {

namespace {

// Positions go through mvp for the screen and through model for the world position that the
// fragment shader derives its normals and highlights from. A v of 0 is sampled at 1, the last
// stored row, which is the picture's bottom.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texcoord;
uniform mat4 mvp;
uniform mat4 model;
out vec3 world;
out vec2 uv;
void main() {
  gl_Position = mvp * vec4(position, 1.0);
  world = (model * vec4(position, 1.0)).xyz;
  // Meshes count v from the bottom; textures keep their top row first.
  uv = vec2(texcoord.x, 1.0 - texcoord.y);
}
)";

// Flat faces: the normal comes from how the world position changes across the screen, so meshes
// need no normals. Textures hold premultiplied alpha.
constexpr const char* FragmentSource = R"(#version 330 core
in vec3 world;
in vec2 uv;
uniform vec4 color;
uniform float opacity;
uniform bool useTexture;
uniform bool lit;
uniform vec3 lightDirection;
uniform vec3 lightColor;
uniform float ambient;
uniform bool premultiply;
uniform sampler2D mainTex;
// _NORMALMAP: the surface's normal bent by a tangent-space normal map; _METALLICGLOSSMAP: a
// highlight by the map's metal (red) and smoothness (alpha).
uniform bool useNormalMap;
uniform sampler2D bumpMap;
uniform bool useMetallicGloss;
uniform sampler2D metallicGlossMap;
uniform vec3 cameraPosition;
out vec4 result;
void main() {
  vec4 texel = useTexture ? texture(mainTex, uv) : vec4(1.0);
  vec3 rgb = color.rgb * texel.rgb;
  float alpha = color.a * texel.a * opacity;
  if (lit) {
    vec3 dx = dFdx(world), dy = dFdy(world);
    vec3 normal = normalize(cross(dy, dx));
    if (useNormalMap) {
      // A tangent frame from how position and texture coordinates change across the screen,
      // so meshes need no tangents.
      vec2 du = dFdx(uv), dv = dFdy(uv);
      vec3 across = cross(dy, normal), along = cross(normal, dx);
      vec3 tangent = across * du.x + along * dv.x;
      vec3 bitangent = across * du.y + along * dv.y;
      float scale = inversesqrt(max(max(dot(tangent, tangent), dot(bitangent, bitangent)), 1e-12));
      vec3 bent = texture(bumpMap, uv).xyz * 2.0 - 1.0;
      normal = normalize(mat3(tangent * scale, -bitangent * scale, normal) * bent);
    }
    float diffuse = max(dot(normal, -lightDirection), 0.0);
    vec3 lighting = min(vec3(ambient) + lightColor * diffuse, vec3(1.0));
    if (useMetallicGloss) {
      vec4 metalGloss = texture(metallicGlossMap, uv);
      float metal = metalGloss.r, gloss = metalGloss.a;
      vec3 toEye = normalize(cameraPosition - world);
      vec3 halfway = normalize(toEye - lightDirection);
      float shine = pow(max(dot(normal, halfway), 0.0), mix(8.0, 256.0, gloss)) * gloss;
      vec3 specular = mix(vec3(0.04), rgb, metal) * lightColor * shine;
      rgb = rgb * lighting * (1.0 - 0.6 * metal) + specular;
    } else {
      rgb *= lighting;
    }
  }
  // Blended materials are drawn premultiplied; opaque ones cover what lies behind.
  result = premultiply ? vec4(rgb * color.a * opacity, alpha) : vec4(rgb, 1.0);
}
)";

// Five floats without gaps, 20 bytes in all, uploaded as they are. DescribeVertices has to match
// any change to the fields.
struct Vertex {
  float x, y, z, u, v;
};

// The layout of Vertex for the bound vertex array: position, then texture coordinate.
void DescribeVertices() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  // The last argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER at this moment: 0
  // for the position, 12 for the texture coordinate. The caller must therefore have bound both the
  // vertex array and its vertex buffer.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
}

GLenum Comparison(int value, GLenum fallback) {
  // Indexed by the material's comparison number, so the order is fixed: 4 gives GL_LEQUAL. Entry
  // 0, disabled, becomes GL_ALWAYS so that the test passes while its writes still happen. Numbers
  // such as -1 or 9 give the fallback.
  static constexpr std::array<GLenum, 9> functions{GL_ALWAYS,   GL_NEVER,  GL_LESS,
                                                   GL_EQUAL,    GL_LEQUAL, GL_GREATER,
                                                   GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return value >= 0 && value < static_cast<int>(functions.size())
             ? functions[static_cast<std::size_t>(value)]
             : fallback;
}

// The usual blend-mode numbers: 0 zero, 1 one, 2 destination colour, 3 source colour,
// 4 one minus destination colour, 5 source alpha, 6 one minus source colour, 7 destination
// alpha, 8 one minus destination alpha, 10 one minus source alpha.
GLenum BlendFactor(int value, GLenum fallback) {
  // The position in the list is the number a material stores, so 10 gives GL_ONE_MINUS_SRC_ALPHA
  // and the saturating factor at 9 must stay to keep it there. Anything below 0 or above 10 gives
  // the fallback.
  static constexpr std::array<GLenum, 11> factors{GL_ZERO,
                                                  GL_ONE,
                                                  GL_DST_COLOR,
                                                  GL_SRC_COLOR,
                                                  GL_ONE_MINUS_DST_COLOR,
                                                  GL_SRC_ALPHA,
                                                  GL_ONE_MINUS_SRC_COLOR,
                                                  GL_DST_ALPHA,
                                                  GL_ONE_MINUS_DST_ALPHA,
                                                  GL_SRC_ALPHA_SATURATE,
                                                  GL_ONE_MINUS_SRC_ALPHA};
  return value >= 0 && value < static_cast<int>(factors.size())
             ? factors[static_cast<std::size_t>(value)]
             : fallback;
}

// An unknown number keeps the stencil as it is, which ApplyState counts as no operation at all.
GLenum StencilOperation(int value) {
  switch (value) {
    case 1:
      return GL_ZERO;
    case 2:
      return GL_REPLACE;
    case 3:
      return GL_INCR;
    case 4:
      return GL_DECR;
    case 5:
      return GL_INVERT;
    default:
      return GL_KEEP;
  }
}

// The first index of m is the column, which is the order GL reads without transposing: m[3][1]
// lands at index 13, the y of the translation. The upload goes to the program in use, so ours must
// be current.
void UploadMatrix(int location, const Matrix4x4& matrix) {
  std::array<float, 16> columns{};
  for (std::size_t c = 0; c < 4; ++c) {
    for (std::size_t r = 0; r < 4; ++r) columns[c * 4 + r] = matrix.m[c][r];
  }
  glUniformMatrix4fv(location, 1, GL_FALSE, columns.data());
}

}  // namespace

// Deleting GL objects needs the context that made them to be current, so the pass has to go before
// its context does. A pass that never drew holds no GL names and makes no GL call here.
MeshPass::~MeshPass() {
  for (auto& [mesh, buffers] : meshes) {
    glDeleteVertexArrays(1, &buffers.vertexArray);
    glDeleteBuffers(1, &buffers.vertexBuffer);
    glDeleteBuffers(1, &buffers.indexBuffer);
  }
  if (panelArray != 0) {
    glDeleteVertexArrays(1, &panelArray);
    glDeleteBuffers(1, &panelVertices);
    glDeleteBuffers(1, &panelIndices);
  }
  if (program != 0) glDeleteProgram(program);
}

// Links the program on first use and keeps it. A failure is remembered as well, so later frames
// neither compile again nor repeat the log entry; Draw then returns before touching any GL state.
bool MeshPass::EnsureProgram(RenderFrame& frame) {
  if (program != 0) return true;
  if (programFailed) return false;
  std::string error;
  const unsigned linked = LinkGlProgram(VertexSource, FragmentSource, &error);
  if (linked == 0) {
    // Said once; the canvases still draw.
    programFailed = true;
    frame.runtime.GetLog().Error("[MeshPass] mesh " + error);
    return false;
  }
  program = linked;
  at.mvp = glGetUniformLocation(program, "mvp");
  at.model = glGetUniformLocation(program, "model");
  at.color = glGetUniformLocation(program, "color");
  at.opacity = glGetUniformLocation(program, "opacity");
  at.useTexture = glGetUniformLocation(program, "useTexture");
  at.lit = glGetUniformLocation(program, "lit");
  at.lightDirection = glGetUniformLocation(program, "lightDirection");
  at.lightColor = glGetUniformLocation(program, "lightColor");
  at.ambient = glGetUniformLocation(program, "ambient");
  at.premultiply = glGetUniformLocation(program, "premultiply");
  at.useNormalMap = glGetUniformLocation(program, "useNormalMap");
  at.useMetallicGloss = glGetUniformLocation(program, "useMetallicGloss");
  at.cameraPosition = glGetUniformLocation(program, "cameraPosition");
  glUseProgram(program);
  // Sampler uniforms hold texture unit numbers and stay with the program, so setting them once is
  // enough. They can only be set while the program is in use. DrawOne binds its maps to the same
  // units: 0 main, 1 normal, 2 metal and gloss.
  glUniform1i(glGetUniformLocation(program, "mainTex"), 0);
  glUniform1i(glGetUniformLocation(program, "bumpMap"), 1);
  glUniform1i(glGetUniformLocation(program, "metallicGlossMap"), 2);
  return true;
}

// Finds or fills the GPU copy of a mesh, which must not be null. The data is uploaded when the
// mesh object is first met and reused while that object lives, so later edits to its vertices do
// not reach the GPU. An invalid mesh gives nullptr, and DrawOne then skips the item.
const MeshPass::MeshBuffers* MeshPass::BuffersFor(const std::shared_ptr<const Mesh>& mesh) {
  auto [found, made] = meshes.try_emplace(mesh.get());
  MeshBuffers& buffers = found->second;
  // A freed mesh's address can come back for a new one: the weak owner tells them apart.
  if (!made && buffers.owner.lock() == mesh) return &buffers;
  if (!mesh->IsValid()) {
    meshes.erase(found);
    return nullptr;
  }
  buffers.owner = mesh;
  // An entry taken over from a freed mesh at the same address already has its GL names; they are
  // kept and only their contents replaced.
  if (buffers.vertexArray == 0) {
    glGenVertexArrays(1, &buffers.vertexArray);
    glGenBuffers(1, &buffers.vertexBuffer);
    glGenBuffers(1, &buffers.indexBuffer);
  }
  std::vector<Vertex> vertices;
  vertices.reserve(mesh->Vertices.size());
  for (std::size_t i = 0; i < mesh->Vertices.size(); ++i) {
    const Vector3 p = mesh->Vertices[i];
    // A mesh without texture coordinates gets zeros. Otherwise Uv is read by vertex index and
    // needs an entry for every vertex.
    const Vector2 uv = mesh->Uv.empty() ? Vector2{} : mesh->Uv[i];
    vertices.push_back({p.x, p.y, p.z, uv.x, uv.y});
  }
  // The vertex array comes first because it records the index buffer binding and the attribute
  // layout that follow. With another one still bound, these calls would rewrite that one instead.
  glBindVertexArray(buffers.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Triangles.size() * sizeof(std::uint32_t)),
               mesh->Triangles.data(), GL_STATIC_DRAW);
  DescribeVertices();
  // Counts indices, not triangles, as glDrawElements expects: two triangles make 6.
  buffers.indexCount = static_cast<int>(mesh->Triangles.size());
  return &buffers;
}

// Gathers the camera settings that Changed compares, in the order CameraLook takes them. The
// camera's own address is included, so a different camera with equal settings still counts as a
// change. The target texture is there only for its identity. The camera's position and direction
// are not part of the look.
MeshPass::CameraLook MeshPass::LookOf(const Camera& camera) {
  return {&camera,
          camera.fieldOfView,
          camera.nearClipPlane,
          camera.farClipPlane,
          camera.depth,
          camera.clearFlags,
          camera.backgroundColor,
          camera.rect,
          camera.cullingMask,
          camera.targetTexture.get()};
}

MeshPass::LightLook MeshPass::LookOf(const Light* light) {
  // An empty look stands for no light, so two frames without one compare equal.
  if (light == nullptr) return {};
  return {light, light->color, light->intensity, light->ambient};
}

// Notes the version a material had when it was drawn, through a weak reference that does not keep
// it alive. It runs once per draw, so a material shared by several objects is listed several
// times, which costs only repeated comparisons.
void MeshPass::Remember(const std::shared_ptr<Material>& material) {
  // The fallback of a renderer without one never changes.
  if (material) materialVersions.emplace_back(material, material->Version());
}

// Compares cameras, main light and material versions with what the last Draw recorded. Movement of
// objects and edits to meshes are not looked at here. For example, a material drawn at version 3
// and then given a new colour stands at 4, and the answer is true.
bool MeshPass::Changed(const Runtime& runtime) const {
  const RenderWorld* world = runtime.FindSystem<RenderWorld>();
  if (world == nullptr) return !cameraLooks.empty();
  const std::vector<Camera*>& cameras = world->EnabledCameras();
  if (cameras.size() != cameraLooks.size()) return true;
  // Cameras are compared place by place, so a mere change in their order counts too.
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    if (!(LookOf(*cameras[i]) == cameraLooks[i])) return true;
  }
  if (cameras.empty()) return false;
  if (!(LookOf(world->MainLight()) == lightLook)) return true;
  for (const auto& [material, version] : materialVersions) {
    // A material that no longer exists cannot be what is shown now, so its loss is a change.
    const auto held = material.lock();
    if (!held || held->Version() != version) return true;
  }
  return false;
}

// The records are renewed before any early return, so a frame that draws nothing, for want of
// cameras or a program, still leaves Changed something current to compare with.
void MeshPass::Draw(RenderFrame& frame) {
  drawn = 0;
  cameraLooks.clear();
  materialVersions.clear();
  lightLook = {};
  RenderWorld* world = frame.runtime.FindSystem<RenderWorld>();
  if (world == nullptr) return;
  for (const Camera* camera : world->EnabledCameras()) cameraLooks.push_back(LookOf(*camera));
  lightLook = LookOf(world->MainLight());
  // A copy, because the partition below reorders it. The partition is stable: screen camera A,
  // texture camera B, screen camera C become B, A, C, so the screen cameras keep their order among
  // themselves.
  std::vector<Camera*> cameras = world->Cameras();
  if (cameras.empty() || !EnsureProgram(frame)) return;
  // What cameras draw into textures is ready before the screen's cameras draw.
  std::stable_partition(cameras.begin(), cameras.end(),
                        [](const Camera* camera) { return camera->targetTexture != nullptr; });
  for (const Camera* camera : cameras) DrawCamera(frame, *world, *camera);
  Sweep();
  Restore(frame);
}

void MeshPass::DrawCamera(RenderFrame& frame, const RenderWorld& world, const Camera& camera) {
  const Screen target = camera.TargetSize({frame.width, frame.height});
  const unsigned framebuffer =
      camera.targetTexture ? frame.targets.Framebuffer(camera.targetTexture) : frame.framebuffer;
  // Framebuffer 0 is the window itself in GL, so going on without a framebuffer for the texture
  // would draw this camera's picture onto the screen.
  if (camera.targetTexture && framebuffer == 0) return;
  const ViewportRect pixels = camera.PixelRect(target);
  const auto x = static_cast<GLint>(pixels.x), y = static_cast<GLint>(pixels.y);
  const auto w = static_cast<GLsizei>(pixels.width), h = static_cast<GLsizei>(pixels.height);
  // The casts drop fractions, so a rectangle less than one pixel wide or high ends up as 0 and is
  // skipped.
  if (w <= 0 || h <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, which keeps a camera covering part of the
  // target from wiping the rest.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  // glClear also obeys the write masks. The last draw of the previous camera may have left depth
  // or colour writes off, and the clear would then silently do nothing to them.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  // With any other flag nothing is cleared, and the camera draws over the colours and depth
  // already in the target.
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  glUseProgram(program);
  const Light* light = world.MainLight();
  // Without a light, one from above, over the viewer's left shoulder.
  const Vector3 direction =
      light ? light->GetTransform().Forward() : Quaternion::Euler(50, -30, 0) * Vector3{0, 0, 1};
  const Color lightColor = light ? light->color : Color::White();
  const float intensity = light ? light->intensity : 1;
  glUniform3f(at.lightDirection, direction.x, direction.y, direction.z);
  // Intensity is folded into the colour and may exceed 1; the shader caps the summed light. With
  // white light at intensity 2 and ambient 0.35, a face reaches full brightness at a diffuse share
  // of 0.325.
  glUniform3f(at.lightColor, lightColor.r * intensity, lightColor.g * intensity,
              lightColor.b * intensity);
  glUniform1f(at.ambient, light ? light->ambient : 0.35f);
  glFrontFace(GL_CW);  // a left-handed world seen through a mirrored view

  // The camera's part of the transform, worked out once. DrawOne multiplies each object's matrix
  // in on the right, so a vertex goes from local to world, then view, then clip space.
  const Matrix4x4 viewProjection =
      camera.ProjectionMatrix(camera.Aspect(target)) * camera.WorldToCameraMatrix();
  const Vector3 eye = camera.GetTransform().Position();
  glUniform3f(at.cameraPosition, eye.x, eye.y, eye.z);
  world.CollectDraws(camera, draws);
  for (const DrawItem& item : draws) DrawOne(frame, item, viewProjection);
  // Panels come after all meshes, so they blend over them and are tested against the depth the
  // meshes wrote.
  DrawWorldCanvases(frame, camera, viewProjection);
}

// Draws one collected item. It relies on DrawCamera having set the target, the program and the
// light and eye uniforms, and sets everything that varies per material or object itself.
void MeshPass::DrawOne(RenderFrame& frame, const DrawItem& item, const Matrix4x4& viewProjection) {
  const MeshBuffers* buffers = BuffersFor(item.renderer->GetMesh());
  if (buffers == nullptr) return;
  // The renderer's shared material may be empty, while item.material is dereferenced below and
  // must be set.
  Remember(item.renderer->SharedMaterial());
  const Material& material = *item.material;
  const std::string& shader = material.Shader();
  const bool lit = shader != ShaderName::Unlit;
  // The name is added to the set only once it is known to be neither built-in shader, and only its
  // first insertion succeeds, so each unknown name is warned about once.
  if (lit && shader != ShaderName::Lit && unknownShaders.emplace(shader).second) {
    frame.runtime.GetLog().Warning("[MeshPass] no shader named '" + shader + "'; drawn lit");
  }

  // Meshes hide back faces and write depth unless the material says otherwise. That holds for
  // transparent queues too: a blended material that must not write depth has to set _ZWrite to 0.
  ApplyState(&material, 2, 1);
  // The item's queue decides, not the colour's alpha. Queue 2500 still draws opaque, with alpha
  // forced to 1 in the shader; 2501 blends.
  const bool blended = RenderQueue::IsTransparent(item.queue);
  ApplyBlend(blended ? &material : nullptr);

  const Color color = material.GetColor();
  glUniform4f(at.color, color.r, color.g, color.b, color.a);
  glUniform1f(at.opacity, material.GetFloat(MaterialProperty::Opacity, 1));
  glUniform1i(at.lit, lit ? 1 : 0);
  glUniform1i(at.premultiply, blended ? 1 : 0);
  const unsigned texture = frame.textures.Get(material.GetTexture(MaterialProperty::MainTex));
  // Without a texture the shader takes white, leaving the plain material colour.
  glUniform1i(at.useTexture, texture != 0 ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // A keyword without its map leaves the surface as it is.
  const unsigned bump = lit && material.IsKeywordEnabled(ShaderKeyword::NormalMap)
                            ? frame.textures.Get(material.GetTexture(MaterialProperty::BumpMap))
                            : 0;
  const unsigned metalGloss =
      lit && material.IsKeywordEnabled(ShaderKeyword::MetallicGlossMap)
          ? frame.textures.Get(material.GetTexture(MaterialProperty::MetallicGlossMap))
          : 0;
  // Both switches are set on every draw, off included, because uniforms keep their values and the
  // previous item's maps would otherwise carry over.
  glUniform1i(at.useNormalMap, bump != 0 ? 1 : 0);
  glUniform1i(at.useMetallicGloss, metalGloss != 0 ? 1 : 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bump);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, metalGloss);
  glActiveTexture(GL_TEXTURE0);
  UploadMatrix(at.mvp, viewProjection * item.localToWorld);
  UploadMatrix(at.model, item.localToWorld);
  glBindVertexArray(buffers->vertexArray);
  glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
  ++frame.device.Stats().drawCalls;
  ++drawn;
}

// Sets culling, depth, stencil and colour mask from a material, or from defaults when it is null.
// Each state is set on every path, so nothing leaks from one draw into the next. The two fallbacks
// are what differs between meshes and panels.
void MeshPass::ApplyState(const Material* material, int cullFallback, int zWriteFallback) {
  const auto get = [material](std::string_view property, int fallback) {
    return material ? material->GetInt(property, fallback) : fallback;
  };
  const int cull = get(MaterialProperty::CullMode, cullFallback);
  if (cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
  }
  // Stays on even for a material whose comparison is disabled, since GL writes no depth while the
  // test is off. Such a material gets GL_ALWAYS instead.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(Comparison(get(MaterialProperty::ZTest, 4), GL_LEQUAL));
  glDepthMask(get(MaterialProperty::ZWrite, zWriteFallback) != 0 ? GL_TRUE : GL_FALSE);
  const int stencilComp = get(MaterialProperty::StencilComp, 0);
  const GLenum stencilPass = StencilOperation(get(MaterialProperty::StencilOp, 0));
  // The test can be off only if it neither rejects nor writes. A mask material with comparison 0
  // and operation 2 still needs it on, to put its reference value into the stencil.
  if (stencilComp == 0 && stencilPass == GL_KEEP) {
    glDisable(GL_STENCIL_TEST);
  } else {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(Comparison(stencilComp, GL_ALWAYS), get(MaterialProperty::Stencil, 0), 0xFF);
    // The stencil changes only where both the stencil and the depth test pass.
    glStencilOp(GL_KEEP, GL_KEEP, stencilPass);
  }
  // One bit per channel, red 8, green 4, blue 2, alpha 1. The default 15 writes them all, 14
  // leaves alpha alone, and 0 writes only depth and stencil.
  const int mask = get(MaterialProperty::ColorMask, 15);
  glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
}

// Null means opaque. With the default factors, half-transparent red leaves the shader as (0.5, 0,
// 0, 0.5), and over white it gives 0.5 + 1 * 0.5 = 1 red and 0.5 green and blue. A destination
// factor of 1 adds the colours instead.
void MeshPass::ApplyBlend(const Material* material) {
  if (material == nullptr) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Colours leave the shader premultiplied, so "over" is one and one minus source alpha.
  glBlendFunc(
      BlendFactor(material->GetInt(MaterialProperty::SrcBlend, 1), GL_ONE),
      BlendFactor(material->GetInt(MaterialProperty::DstBlend, 10), GL_ONE_MINUS_SRC_ALPHA));
}

void MeshPass::DrawWorldCanvases(RenderFrame& frame, const Camera& camera,
                                 const Matrix4x4& viewProjection) {
  UiSystem* ui = frame.runtime.FindSystem<UiSystem>();
  if (ui == nullptr) return;
  for (const Canvas* canvas : ui->CanvasesInDrawOrder()) {
    if (!canvas->IsRoot() || !canvas->IsWorldSpace() || !canvas->IsActiveAndEnabled()) continue;
    // The range check comes before the shift, which is undefined for negative counts or counts of
    // 32 and more. Layer 5 tests bit value 32. Only the canvas's own layer is tested; the objects
    // below it follow that decision.
    const int layer = canvas->GetObject().Layer();
    if (layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) == 0) continue;
    // A panel's own root may fade it as a whole.
    const Object* holder = canvas->GetObject().Parent();
    WalkPanel(frame, canvas->GetObject(), holder ? CanvasGroup::AlphaAt(*holder) : 1,
              viewProjection);
  }
}

// Draws an object's graphics and then its children, so children appear over their parent. Alpha is
// passed by value: a group at 0.5 inside one at 0.8 gives 0.4 to its own subtree and leaves its
// siblings at 0.8.
void MeshPass::WalkPanel(RenderFrame& frame, const Object& object, float alpha,
                         const Matrix4x4& viewProjection) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const RectTransform* rect = nullptr;
  // All components are read before any is drawn, because a group fades graphics listed ahead of it
  // as well.
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    if (auto* r = dynamic_cast<const RectTransform*>(component.get())) rect = r;
    if (auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        group && group->Enabled()) {
      alpha *= group->Alpha();
    }
  }
  // This ends the whole subtree: children of an invisible object, or of one without a
  // RectTransform, are not visited.
  if (alpha <= 0 || rect == nullptr) return;
  const std::array<Vector3, 4> corners = rect->WorldCorners();
  for (const auto& component : object.Components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic == nullptr || !graphic->Enabled() || graphic->IsDestroyed()) continue;
    const Color color = graphic->GetColor().WithAlpha(graphic->Alpha() * alpha);
    if (color.a <= 0) continue;
    const Material* material = graphic->SharedMaterial().get();
    Remember(graphic->SharedMaterial());
    // Only RawImage and Image are drawn in the world; other kinds of graphic are passed over,
    // though their materials are still remembered.
    if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
      const Rect uv = raw->UvRect();
      DrawPanelQuad(frame, corners, raw->Texture(), uv.x, uv.y, uv.x + uv.width, uv.y + uv.height,
                    color, material, viewProjection);
    } else if (auto* image = dynamic_cast<const Image*>(graphic)) {
      const Sprite* sprite = image->GetSprite().get();
      const std::shared_ptr<Texture2D> none;
      const std::shared_ptr<Texture2D>& texture = sprite ? sprite->Texture() : none;
      float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
      // Guards the divisions below. Without a usable texture the coordinates stay at the full 0 to
      // 1 range.
      if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const Rect area = sprite->Area();
        const auto w = static_cast<float>(texture->Width());
        const auto h = static_cast<float>(texture->Height());
        // Turns the sprite's pixel area into texture coordinates: x 64 and width 32 in a texture
        // 256 wide give 0.25 to 0.375.
        u0 = area.x / w;
        u1 = (area.x + area.width) / w;
        v0 = area.y / h;
        v1 = (area.y + area.height) / h;
      }
      DrawPanelQuad(frame, corners, texture, u0, v0, u1, v1, color, material, viewProjection);
    }
  }
  for (const Object* child : object.Children()) WalkPanel(frame, *child, alpha, viewProjection);
}

// Draws one textured rectangle whose corners are already in world space. All panels share one
// small vertex buffer, made on first use and overwritten for each quad; GL runs its commands in
// order, so earlier quads keep their data.
void MeshPass::DrawPanelQuad(RenderFrame& frame, const std::array<Vector3, 4>& corners,
                             const std::shared_ptr<Texture2D>& texture, float u0, float v0,
                             float u1, float v1, Color color, const Material* material,
                             const Matrix4x4& viewProjection) {
  if (panelArray == 0) {
    glGenVertexArrays(1, &panelArray);
    glGenBuffers(1, &panelVertices);
    glGenBuffers(1, &panelIndices);
    glBindVertexArray(panelArray);
    glBindBuffer(GL_ARRAY_BUFFER, panelVertices);
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
    // Two triangles along the diagonal from lower left to upper right, both winding the same way,
    // so a material that turns culling on hides or shows the quad as a whole.
    const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, panelIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STATIC_DRAW);
    DescribeVertices();
  }
  // Corners: lower left, upper left, upper right, lower right.
  const Vertex quad[4] = {{corners[0].x, corners[0].y, corners[0].z, u0, v0},
                          {corners[1].x, corners[1].y, corners[1].z, u0, v1},
                          {corners[2].x, corners[2].y, corners[2].z, u1, v1},
                          {corners[3].x, corners[3].y, corners[3].z, u1, v0}};
  glBindVertexArray(panelArray);
  glBindBuffer(GL_ARRAY_BUFFER, panelVertices);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
  // A panel is seen from both sides and hides nothing behind it unless its material says so.
  ApplyState(material, 0, 0);
  // Panels always blend this way; unlike meshes, they do not read the blend factors of their
  // material.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniform4f(at.color, color.r, color.g, color.b, color.a);
  glUniform1f(at.opacity, 1);
  // Meshes use the same program, so the values the last one left must be replaced here.
  glUniform1i(at.lit, 0);
  // Colour and alpha are scaled alike: a half-covered white texel (0.5, 0.5, 0.5, 0.5) under white
  // at alpha 0.5 comes out as 0.25 in all four channels.
  glUniform1i(at.premultiply, 1);
  glUniform1i(at.useNormalMap, 0);
  glUniform1i(at.useMetallicGloss, 0);
  const unsigned id = frame.textures.Get(texture);
  glUniform1i(at.useTexture, id != 0 ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id);
  UploadMatrix(at.mvp, viewProjection);
  UploadMatrix(at.model, Matrix4x4::Identity());
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  ++frame.device.Stats().drawCalls;
  ++drawn;
}

// Frees the buffers of meshes that no longer exist. The cache holds its meshes weakly, so it never
// keeps one alive, and a living mesh keeps its buffers even when no camera sees it.
void MeshPass::Sweep() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vertexArray);
      glDeleteBuffers(1, &it->second.vertexBuffer);
      glDeleteBuffers(1, &it->second.indexBuffer);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshPass::Restore(RenderFrame& frame) {
  // What the canvases expect: the screen's whole target, no depth, stencil, culling or scissor.
  glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
  glViewport(0, 0, frame.width, frame.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  // The last material drawn may have closed these masks, which would also stop later clears.
  // Blending, the program and the texture bindings are left as the last draw set them.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFrontFace(GL_CCW);
  // An index buffer bound later would otherwise be recorded in the vertex array drawn last.
  glBindVertexArray(0);
}

}  // namespace touchline::platform
