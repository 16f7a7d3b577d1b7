/*
 * Turns a glTF file, from disk or from memory, into flat engine meshes, materials and RGBA images.
 * Both entry points let tinygltf parse the data and then hand its model to convertModel, which
 * walks the node tree with a Loader, bakes the accumulated node matrices into the vertices and
 * mirrors x. One output mesh is written per triangle-list primitive that has positions, so a glTF
 * mesh used by two nodes comes out twice. Images are converted last, in file order, because meshes
 * refer to them by index. After a failed conversion the output may be partly filled.
 */
#include "platform/render/gltf_loader.h"

#include <tiny_gltf.h>

#include <cstring>

namespace pl::render {

namespace {

// A node gives its transform either as a full matrix, which wins here, or as separate translation,
// rotation and scale, where an absent part keeps the default set below.
Mat4 nodeMatrix(const tinygltf::Node& n) {
  Mat4 m;
  if (n.matrix.size() == 16) {
    // glTF stores matrices column by column, and m[c] is a column here too (MeshData::append reads
    // the axes that way), so the 16 numbers are copied in order without a transpose. Elements 12
    // to 14, the translation, land in m[3].
    for (int i = 0; i < 16; ++i) (&m.m[0][0])[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
    return m;
  }
  Vec3 t, s = Vec3::one();
  Quat r;
  if (n.translation.size() == 3)
    t = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]), static_cast<float>(n.translation[2])};
  if (n.scale.size() == 3)
    s = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
  if (n.rotation.size() == 4)
    r = {static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]),
         static_cast<float>(n.rotation[3])};
  return Mat4::trs(t, r, s);
}

// Reads element `i` of a float accessor with `comps` components.
bool readFloats(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, int comps, float* out) {
  // Only float data backed by a buffer view is accepted; on a false return `out` is left
  // untouched.
  if (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || acc.bufferView < 0) return false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  const tinygltf::Buffer& buf = model.buffers[static_cast<size_t>(view.buffer)];
  // A stride of 0 means tightly packed elements. Three floats take 12 bytes, so element 2 starts
  // 24 bytes in; positions interleaved with normals have a stride of 24 and put it at 48.
  size_t stride = view.byteStride ? view.byteStride : sizeof(float) * static_cast<size_t>(comps);
  size_t off = view.byteOffset + acc.byteOffset + stride * i;
  // The end of the element is checked, not just its start, so the copy below stays inside the
  // buffer even for the last element.
  if (off + sizeof(float) * static_cast<size_t>(comps) > buf.data.size()) return false;
  std::memcpy(out, buf.data.data() + off, sizeof(float) * static_cast<size_t>(comps));
  return true;
}

bool readIndex(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, uint32_t& out) {
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  const tinygltf::Buffer& buf = model.buffers[static_cast<size_t>(view.buffer)];
  // Indices may be one, two or four bytes wide and are widened to 32 bits; a component type other
  // than unsigned byte or short is read as four bytes.
  size_t size = acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                : acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                                                              : 4;
  size_t stride = view.byteStride ? view.byteStride : size;
  size_t off = view.byteOffset + acc.byteOffset + stride * i;
  if (off + size > buf.data.size()) return false;
  const unsigned char* p = buf.data.data() + off;
  if (size == 1) out = p[0];
  else if (size == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    out = v;
  } else std::memcpy(&out, p, 4);
  return true;
}

// Holds what the recursive walk shares, by reference, so it must not outlive the convertModel call
// that builds it. A method that returns false has already put the reason in `error`, and the
// callers only pass the false upwards.
struct Loader {
  const tinygltf::Model& model;
  LoadedModel& out;
  std::string& error;
  const std::string& path;

  bool primitive(const tinygltf::Primitive& prim, const Mat4& world, const std::string& name) {
    // Triangle strips and fans are skipped as well. Returning true lets the rest of the file load;
    // convertModel reports an error only if no mesh remains at the end.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points/lines are skipped
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return true;
    const tinygltf::Accessor& pa = model.accessors[static_cast<size_t>(pos->second)];
    MeshData local;
    local.vertices.resize(pa.count);
    auto nrm = prim.attributes.find("NORMAL");
    auto uv = prim.attributes.find("TEXCOORD_0");
    for (size_t i = 0; i < pa.count; ++i) {
      Vertex& v = local.vertices[i];
      if (!readFloats(model, pa, i, 3, &v.position.x)) {
        error = path + ": mesh '" + name + "' has unreadable positions; re-export with float positions";
        return false;
      }
      // Unlike a position, a normal that cannot be read does not fail the load: the vertex keeps
      // its default.
      if (nrm != prim.attributes.end())
        readFloats(model, model.accessors[static_cast<size_t>(nrm->second)], i, 3, &v.normal.x);
      if (uv != prim.attributes.end()) {
        readFloats(model, model.accessors[static_cast<size_t>(uv->second)], i, 2, &v.uv.x);
        v.uv.y = 1 - v.uv.y;  // glTF has its UV origin at the top-left
      }
    }
    if (prim.indices >= 0) {
      const tinygltf::Accessor& ia = model.accessors[static_cast<size_t>(prim.indices)];
      local.indices.resize(ia.count);
      for (size_t i = 0; i < ia.count; ++i)
        if (!readIndex(model, ia, i, local.indices[i]) || local.indices[i] >= pa.count) {
          error = path + ": mesh '" + name + "' has an index outside its vertices";
          return false;
        }
    } else {
      // Without an index list each run of three vertices is a triangle, so the indices are simply
      // 0, 1, 2 and so on.
      for (uint32_t i = 0; i < pa.count; ++i) local.indices.push_back(i);
    }
    if (nrm == prim.attributes.end()) {
      // No normals in the file: smooth normals from the faces (glTF faces
      // are counter-clockwise, right-handed).
      for (size_t i = 0; i + 2 < local.indices.size(); i += 3) {
        Vertex& a = local.vertices[local.indices[i]];
        Vertex& b = local.vertices[local.indices[i + 1]];
        Vertex& c = local.vertices[local.indices[i + 2]];
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger faces pull a shared vertex's normal harder. Only the sum is normalized, after the
        // loop.
        Vec3 n = cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
      }
      for (Vertex& v : local.vertices) v.normal = v.normal.normalized();
    }
    LoadedMesh lm;
    lm.name = name;
    Mat4 mirror;
    mirror.m[0][0] = -1;
    // The node transform applies first and the mirror second. Mirroring reverses the winding,
    // which append detects and undoes, and append also computes the bounds.
    lm.mesh.append(local, mirror * world);
    if (prim.material >= 0) {
      const tinygltf::Material& mat = model.materials[static_cast<size_t>(prim.material)];
      const auto& pbr = mat.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4)
        lm.material.baseColor = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                                 static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
      lm.material.metallic = static_cast<float>(pbr.metallicFactor);
      lm.material.roughness = static_cast<float>(pbr.roughnessFactor);
      if (mat.emissiveFactor.size() == 3)
        lm.material.emission = {static_cast<float>(mat.emissiveFactor[0]), static_cast<float>(mat.emissiveFactor[1]),
                                static_cast<float>(mat.emissiveFactor[2]), 1};
      if (mat.alphaMode == "BLEND") lm.material.blend = BlendMode::Alpha;
      lm.material.doubleSided = mat.doubleSided;
      int tex = pbr.baseColorTexture.index;
      // The material names a texture and the texture names an image. That image number stays valid
      // in LoadedModel::images because convertModel adds one entry per file image.
      if (tex >= 0 && static_cast<size_t>(tex) < model.textures.size())
        lm.baseColorImage = model.textures[static_cast<size_t>(tex)].source;
    }
    out.meshes.push_back(std::move(lm));
    return true;
  }

  bool node(int index, const Mat4& parent, int depth) {
    // Roots start at depth 0, so depth 64 still loads and 65 fails. The limit also ends the
    // recursion when a node is its own descendant.
    if (depth > 64) {
      error = path + ": node hierarchy deeper than 64 (a cycle?)";
      return false;
    }
    const tinygltf::Node& n = model.nodes[static_cast<size_t>(index)];
    Mat4 world = parent * nodeMatrix(n);
    if (n.mesh >= 0) {
      const tinygltf::Mesh& mesh = model.meshes[static_cast<size_t>(n.mesh)];
      const std::string& name = n.name.empty() ? mesh.name : n.name;
      for (const tinygltf::Primitive& p : mesh.primitives)
        if (!primitive(p, world, name)) return false;
    }
    for (int c : n.children)
      if (!node(c, world, depth + 1)) return false;
    return true;
  }
};

}  // namespace

namespace {
// Walks the loaded file's default scene into `out`.
bool convertModel(tinygltf::Model& model, const std::string& path, LoadedModel& out, std::string* error) {
  out = {};
  std::string fault;
  Loader l{model, out, fault, path};
  int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  bool good = true;
  if (!model.scenes.empty()) {
    // Once a node fails, the short circuit skips the remaining roots, so the first fault is the
    // one reported.
    for (int n : model.scenes[static_cast<size_t>(sceneIndex)].nodes) good = good && l.node(n, Mat4{}, 0);
  } else {
    for (size_t n = 0; n < model.nodes.size() && good; ++n) good = l.node(static_cast<int>(n), Mat4{}, 0);
  }
  if (!good) {
    if (error) *error = fault;
    return false;
  }
  for (const tinygltf::Image& img : model.images) {
    // An image in a layout not handled below is still added, empty, so that the indices held by
    // the meshes do not shift.
    Image im;
    if (img.width > 0 && img.height > 0 && img.component == 4 && img.bits == 8) {
      im.width = img.width;
      im.height = img.height;
      im.pixels = img.image;
    } else if (img.width > 0 && img.height > 0 && img.component == 3 && img.bits == 8) {
      im.width = img.width;
      im.height = img.height;
      im.pixels.resize(static_cast<size_t>(img.width * img.height * 4));
      for (size_t i = 0; i < static_cast<size_t>(img.width * img.height); ++i) {
        // Expands RGB to RGBA with full opacity: pixel 2 moves from bytes 6 to 8 into bytes 8 to
        // 10, and byte 11 becomes 255.
        std::memcpy(&im.pixels[i * 4], &img.image[i * 3], 3);
        im.pixels[i * 4 + 3] = 255;
      }
    }
    out.images.push_back(std::move(im));
  }
  if (out.meshes.empty()) {
    if (error) *error = path + ": the file holds no triangle meshes";
    return false;
  }
  return true;
}
}  // namespace

bool loadGltf(const std::string& path, LoadedModel& out, std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  // The file name's ending picks the parser here, while loadGltfFromMemory looks at the first
  // bytes instead.
  bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
  bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                   : loader.LoadASCIIFromFile(&model, &err, &warn, path);
  if (!ok) {
    if (error) *error = path + ": not a readable glTF file (" + err + ")";
    return false;
  }
  return convertModel(model, path, out, error);
}

bool loadGltfFromMemory(std::span<const std::byte> bytes, const std::string& name, LoadedModel& out,
                        std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned int>(bytes.size());
  // A binary glTF begins with the four characters "glTF"; the size test comes first so that
  // shorter input is not read past its end.
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, size, "")
                   : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(data), size, "");
  if (!ok) {
    if (error) *error = name + ": not a readable glTF file (" + err + "); use a .glb or a .gltf with embedded buffers";
    return false;
  }
  return convertModel(model, name, out, error);
}

}  // namespace pl::render
