/*
 * Keeps a vertex array with its vertex and index buffers on the GPU for each mesh drawn, keyed by
 * the mesh's address. get() creates the GL objects once and refills them through upload() when the
 * entry is new, stale or behind the mesh's revision. purge() and the destructor delete through
 * release(), so they need the GL context as much as get() does.
 */
#include "app/render/MeshCache.h"

#include <vector>

namespace app {

MeshCache::~MeshCache() {
    for (auto& [key, e] : entries_) release(e);
}

const MeshCache::Entry& MeshCache::get(const std::shared_ptr<engine::Mesh>& mesh) {
    // mesh must not be null. The entry's address survives later insertions, but purge() can end
    // it.
    Entry& e = entries_[mesh.get()];
    // A freed mesh's address can come back for a new one: the weak owner tells them apart.
    const bool stale = e.owner.lock() != mesh;
    if (!e.vao || stale || e.revision != mesh->revision()) {
        if (!e.vao) {
            glGenVertexArrays(1, &e.vao);
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ibo);
        }
        upload(e, *mesh);
        e.owner = mesh;
        e.revision = mesh->revision();
    }
    return e;
}

void MeshCache::purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::upload(Entry& e, const engine::Mesh& mesh) {
    // Interleaved: position, normal, colour. Colours are sRGB like the materials'; they go
    // linear here, once, rather than at every vertex of every frame (on llvmpipe the vertex
    // stage runs on the thread that draws).
    constexpr int FLOATS = 10;
    std::vector<float> data(mesh.positions.size() * FLOATS);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        float* v = &data[i * FLOATS];
        const glm::vec3 p = mesh.positions[i];
        // Short or missing arrays are filled in: normals point up, colours are white.
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec4 srgb = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        // Negative channels are cut to 0 because pow is undefined for them; 0.5 becomes about
        // 0.22, and alpha stays as it is.
        const glm::vec4 c(glm::pow(glm::max(glm::vec3(srgb), glm::vec3(0.0f)), glm::vec3(2.2f)),
                          srgb.w);
        const float values[FLOATS] = {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w};
        std::copy(values, values + FLOATS, v);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it is made while e.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = FLOATS * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

void MeshCache::release(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    // With the names zeroed, a second release deletes nothing.
    e = Entry{};
}

}  // namespace app
