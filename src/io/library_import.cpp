#include "io/library_import.h"

#include <limits>
#include <vector>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "io/mesh_import.h"
#include "io/position_join.h"

namespace {

// Deeper node trees are taken as broken (the library itself refuses cycles).
constexpr unsigned kMaxNodeDepth = 4096;

struct NodeVisit {
    const aiNode* node;
    aiMatrix4x4 transform; // from the node to the file's root
    unsigned depth;
};

bool has_triangles(const aiMesh& source) {
    for (unsigned j = 0; j < source.mNumFaces; ++j)
        if (source.mFaces[j].mNumIndices == 3) return true;
    return false;
}

// Appends one use of a mesh; false when a face points past its vertices.
bool append_mesh(const aiMesh& source, const aiMatrix4x4& transform, MeshData& mesh) {
    if (!has_triangles(source)) return true;
    const size_t base = mesh.vertices.size();
    if (base + source.mNumVertices > std::numeric_limits<int32_t>::max()) return false;
    for (unsigned i = 0; i < source.mNumVertices; ++i) {
        const aiVector3D p = transform * source.mVertices[i];
        mesh.vertices.push_back({p.x, p.y, p.z});
    }
    for (unsigned j = 0; j < source.mNumFaces; ++j) {
        const aiFace& face = source.mFaces[j];
        if (face.mNumIndices != 3) continue; // points and lines
        const unsigned* n = face.mIndices;
        if (n[0] >= source.mNumVertices || n[1] >= source.mNumVertices ||
            n[2] >= source.mNumVertices)
            return false;
        mesh.faces.push_back({uint32_t(base + n[0]), uint32_t(base + n[1]), uint32_t(base + n[2])});
    }
    return true;
}

// Walks the node tree depth first, parents before children, children in order.
bool merge_nodes(const aiScene& scene, MeshData& mesh) {
    std::vector<NodeVisit> pending{{scene.mRootNode, scene.mRootNode->mTransformation, 0}};
    while (!pending.empty()) {
        const NodeVisit visit = pending.back();
        pending.pop_back();
        if (visit.depth > kMaxNodeDepth) return false;
        for (unsigned k = 0; k < visit.node->mNumMeshes; ++k) {
            const unsigned index = visit.node->mMeshes[k];
            if (index >= scene.mNumMeshes || !scene.mMeshes[index]) return false;
            if (!append_mesh(*scene.mMeshes[index], visit.transform, mesh)) return false;
        }
        for (unsigned c = visit.node->mNumChildren; c-- > 0;) {
            const aiNode* child = visit.node->mChildren[c];
            if (child)
                pending.push_back(
                    {child, visit.transform * child->mTransformation, visit.depth + 1});
        }
    }
    return true;
}

} // namespace

bool import_with_library(const std::string& path, MeshData& mesh, std::string& reason) {
    Assimp::Importer importer;
    // the library would make a stand-in mesh of the node tree for a file
    // without meshes (lights, cameras only)
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    if (!scene) {
        reason = importer.GetErrorString();
        return false;
    }
    MeshData merged;
    bool ok = scene->mRootNode ? merge_nodes(*scene, merged) : false;
    if (!ok) {
        reason = "the file's nodes or faces point past its meshes or vertices";
        return false;
    }
    if (merged.faces.empty()) {
        reason = "the file holds no triangles";
        return false;
    }
    // STL stores every triangle on its own; the library gives every COLLADA
    // corner a vertex of its own
    if (has_file_extension(path, ".stl") || has_file_extension(path, ".dae"))
        join_identical_positions(merged);
    mesh = std::move(merged);
    return true;
}
