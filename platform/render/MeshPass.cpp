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
#include "platform/render/TextureCache.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {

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
out vec4 result;
void main() {
  vec4 texel = useTexture ? texture(mainTex, uv) : vec4(1.0);
  vec3 rgb = color.rgb * texel.rgb;
  float alpha = color.a * texel.a * opacity;
  if (lit) {
    vec3 normal = normalize(cross(dFdy(world), dFdx(world)));
    float diffuse = max(dot(normal, -lightDirection), 0.0);
    rgb *= min(vec3(ambient) + lightColor * diffuse, vec3(1.0));
  }
  // Blended materials are drawn premultiplied; opaque ones cover what lies behind.
  result = premultiply ? vec4(rgb * color.a * opacity, alpha) : vec4(rgb, 1.0);
}
)";

struct Vertex {
  float x, y, z, u, v;
};

GLenum Comparison(int value, GLenum fallback) {
  static constexpr std::array<GLenum, 9> functions{GL_ALWAYS,   GL_NEVER,  GL_LESS,
                                                   GL_EQUAL,    GL_LEQUAL, GL_GREATER,
                                                   GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return value >= 0 && value < static_cast<int>(functions.size())
             ? functions[static_cast<std::size_t>(value)]
             : fallback;
}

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

void UploadMatrix(int location, const Matrix4x4& matrix) {
  std::array<float, 16> columns{};
  for (std::size_t c = 0; c < 4; ++c) {
    for (std::size_t r = 0; r < 4; ++r) columns[c * 4 + r] = matrix.m[c][r];
  }
  glUniformMatrix4fv(location, 1, GL_FALSE, columns.data());
}

}  // namespace

MeshPass::~MeshPass() {
  for (auto& [mesh, buffers] : meshes) {
    glDeleteVertexArrays(1, &buffers.vertexArray);
    glDeleteBuffers(1, &buffers.vertexBuffer);
    glDeleteBuffers(1, &buffers.indexBuffer);
  }
  if (program != 0) glDeleteProgram(program);
}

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
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "mainTex"), 0);
  return true;
}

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
  if (buffers.vertexArray == 0) {
    glGenVertexArrays(1, &buffers.vertexArray);
    glGenBuffers(1, &buffers.vertexBuffer);
    glGenBuffers(1, &buffers.indexBuffer);
  }
  std::vector<Vertex> vertices;
  vertices.reserve(mesh->Vertices.size());
  for (std::size_t i = 0; i < mesh->Vertices.size(); ++i) {
    const Vector3 p = mesh->Vertices[i];
    const Vector2 uv = mesh->Uv.empty() ? Vector2{} : mesh->Uv[i];
    vertices.push_back({p.x, p.y, p.z, uv.x, uv.y});
  }
  glBindVertexArray(buffers.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Triangles.size() * sizeof(std::uint32_t)),
               mesh->Triangles.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  buffers.indexCount = static_cast<int>(mesh->Triangles.size());
  return &buffers;
}

void MeshPass::Draw(RenderFrame& frame) {
  drawn = 0;
  RenderWorld* world = frame.runtime.FindSystem<RenderWorld>();
  if (world == nullptr) return;
  const std::vector<Camera*> cameras = world->Cameras();
  if (cameras.empty() || !EnsureProgram(frame)) return;
  for (const Camera* camera : cameras) DrawCamera(frame, *world, *camera);
  Sweep();
  Restore(frame);
}

void MeshPass::DrawCamera(RenderFrame& frame, const RenderWorld& world, const Camera& camera) {
  const Screen target{frame.width, frame.height};
  const ViewportRect pixels = camera.PixelRect(target);
  const auto x = static_cast<GLint>(pixels.x), y = static_cast<GLint>(pixels.y);
  const auto w = static_cast<GLsizei>(pixels.width), h = static_cast<GLsizei>(pixels.height);
  if (w <= 0 || h <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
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
  glUniform3f(at.lightColor, lightColor.r * intensity, lightColor.g * intensity,
              lightColor.b * intensity);
  glUniform1f(at.ambient, light ? light->ambient : 0.35f);
  glFrontFace(GL_CW);  // a left-handed world seen through a mirrored view

  const Matrix4x4 viewProjection =
      camera.ProjectionMatrix(camera.Aspect(target)) * camera.WorldToCameraMatrix();
  world.CollectDraws(camera, draws);
  for (const DrawItem& item : draws) DrawOne(frame, item, viewProjection);
}

void MeshPass::DrawOne(RenderFrame& frame, const DrawItem& item, const Matrix4x4& viewProjection) {
  const MeshBuffers* buffers = BuffersFor(item.renderer->GetMesh());
  if (buffers == nullptr) return;
  const Material& material = *item.material;
  const std::string& shader = material.Shader();
  const bool lit = shader != ShaderName::Unlit;
  if (lit && shader != ShaderName::Lit && unknownShaders.emplace(shader).second) {
    frame.runtime.GetLog().Warning("[MeshPass] no shader named '" + shader + "'; drawn lit");
  }

  const int cull = material.GetInt(MaterialProperty::CullMode, 2);
  if (cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(Comparison(material.GetInt(MaterialProperty::ZTest, 4), GL_LEQUAL));
  glDepthMask(material.GetInt(MaterialProperty::ZWrite, 1) != 0 ? GL_TRUE : GL_FALSE);
  const int stencilComp = material.GetInt(MaterialProperty::StencilComp, 0);
  const GLenum stencilPass = StencilOperation(material.GetInt(MaterialProperty::StencilOp, 0));
  if (stencilComp == 0 && stencilPass == GL_KEEP) {
    glDisable(GL_STENCIL_TEST);
  } else {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(Comparison(stencilComp, GL_ALWAYS), material.GetInt(MaterialProperty::Stencil),
                  0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, stencilPass);
  }
  const int mask = material.GetInt(MaterialProperty::ColorMask, 15);
  glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
  const bool blended = RenderQueue::IsTransparent(item.queue);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }

  const Color color = material.GetColor();
  glUniform4f(at.color, color.r, color.g, color.b, color.a);
  glUniform1f(at.opacity, material.GetFloat(MaterialProperty::Opacity, 1));
  glUniform1i(at.lit, lit ? 1 : 0);
  glUniform1i(at.premultiply, blended ? 1 : 0);
  const unsigned texture = frame.textures.Get(material.GetTexture(MaterialProperty::MainTex));
  glUniform1i(at.useTexture, texture != 0 ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  UploadMatrix(at.mvp, viewProjection * item.localToWorld);
  UploadMatrix(at.model, item.localToWorld);
  glBindVertexArray(buffers->vertexArray);
  glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
  ++frame.device.Stats().drawCalls;
  ++drawn;
}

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
  // What the canvases expect: the whole target, no depth, stencil, culling or scissor.
  glViewport(0, 0, frame.width, frame.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

}  // namespace touchline::platform
