#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "app/render/GL.h"

#include "engine/render/Mesh.h"

namespace app {

// The GPU copies of the meshes in use. A mesh is uploaded when first drawn and again
// after markModified(); copies of meshes nobody holds any more are freed by purge().
class MeshCache {
  public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::uint64_t revision = 0;
        std::weak_ptr<engine::Mesh> owner;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Binds nothing; returns the entry whose vertex array draws `mesh`.
    const Entry& get(const std::shared_ptr<engine::Mesh>& mesh);
    void purge();
    std::size_t size() const { return entries_.size(); }

  private:
    static void upload(Entry& e, const engine::Mesh& mesh);
    static void release(Entry& e);

    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace app
