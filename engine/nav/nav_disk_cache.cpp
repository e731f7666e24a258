// Built meshes kept on disk between runs. One file per agent type and input:
//
//   magic "FCNAVMSH", format version, Detour's mesh version,
//   the build settings, the whole input geometry,
//   the mesh parameters and every tile,
//   a checksum of all of the above.
//
// A file is used only when its geometry and settings equal the build's bit for
// bit, so the name (a hash) only finds the candidate. Files are written to a
// temporary name and renamed into place, so a reader never sees half a file;
// one that is damaged, cut short or from another version is ignored, and the
// fresh build replaces it.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"

namespace fc::nav {
namespace {

constexpr char kMagic[8] = {'F', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise when the layout below changes.
constexpr uint32_t kFormatVersion = 1;
// Tiles larger than this are not ours: Detour tiles of a city are tens of kilobytes.
constexpr uint64_t kMaxTileBytes = 64ull << 20;

// Goes byte by byte, unlike the geometry hash, since it runs over serialised data of any length.
// It serves both as the file's closing checksum and as the settings part of the file name.
uint64_t Checksum(const unsigned char* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

class Writer {
public:
    // Copies the object's memory as it stands, in the machine's byte order, so T must be trivially
    // copyable and Reader::Get must be called with the same type.
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    // Writes a 64-bit count, then the elements; GetVector expects exactly this layout.
    template <class T>
    void PutVector(const std::vector<T>& v) {
        Put<uint64_t>(v.size());
        PutBytes(v.data(), v.size() * sizeof(T));
    }
    std::vector<unsigned char> bytes;
};

class Reader {
public:
    Reader(const unsigned char* data, size_t size) : p_(data), end_(data + size) {}
    // Leaves both v and the position untouched when too few bytes remain.
    template <class T>
    bool Get(T& v) {
        if (static_cast<size_t>(end_ - p_) < sizeof(T)) return false;
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return true;
    }
    template <class T>
    bool GetVector(std::vector<T>& v, uint64_t limit) {
        uint64_t n = 0;
        // The count comes from the file, so it is checked before resize allocates anything.
        // Dividing the remaining bytes avoids the overflow that multiplying n could cause: with 10
        // bytes left, at most 2 floats are accepted.
        if (!Get(n) || n > limit || n > static_cast<uint64_t>(end_ - p_) / sizeof(T)) return false;
        v.resize(static_cast<size_t>(n));
        if (n != 0) std::memcpy(v.data(), p_, static_cast<size_t>(n) * sizeof(T));
        p_ += n * sizeof(T);
        return true;
    }
    bool atEnd() const { return p_ == end_; }
    size_t remaining() const { return static_cast<size_t>(end_ - p_); }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

// Writes field by field rather than the whole struct, so padding and other members stay out of the
// file and its name. GetSettings must read the same order, and the fields are those SameShape
// compares.
void PutSettings(Writer& w, const NavMeshAgentType& t) {
    for (const float v : {t.radius, t.height, t.maxClimb, t.maxSlope, t.cellSize, t.cellHeight}) w.Put(v);
}

bool GetSettings(Reader& r, NavMeshAgentType& t) {
    return r.Get(t.radius) && r.Get(t.height) && r.Get(t.maxClimb) && r.Get(t.maxSlope) && r.Get(t.cellSize) &&
           r.Get(t.cellHeight);
}

// GetBox must mirror this order; a field added to one belongs in the other and in SameBox, with a
// higher kFormatVersion.
void PutBox(Writer& w, const UprightBox& b) {
    for (const float v : {b.centre.x, b.centre.y, b.centre.z, b.axisX.x, b.axisX.y, b.axisX.z, b.axisZ.x, b.axisZ.y,
                          b.axisZ.z, b.halfX, b.halfZ, b.bottom, b.top})
        w.Put(v);
    w.Put(b.area);
}

bool GetBox(Reader& r, UprightBox& b) {
    return r.Get(b.centre.x) && r.Get(b.centre.y) && r.Get(b.centre.z) && r.Get(b.axisX.x) && r.Get(b.axisX.y) &&
           r.Get(b.axisX.z) && r.Get(b.axisZ.x) && r.Get(b.axisZ.y) && r.Get(b.axisZ.z) && r.Get(b.halfX) &&
           r.Get(b.halfZ) && r.Get(b.bottom) && r.Get(b.top) && r.Get(b.area);
}

void PutGeometry(Writer& w, const BuildGeometry& g) {
    w.PutVector(g.verts);
    w.PutVector(g.tris);
    w.PutVector(g.areas);
    w.Put<uint64_t>(g.boxes.size());
    for (const UprightBox& b : g.boxes) PutBox(w, b);
    for (int i = 0; i < 3; ++i) w.Put(g.bmin[i]);
    for (int i = 0; i < 3; ++i) w.Put(g.bmax[i]);
}

bool GetGeometry(Reader& r, BuildGeometry& g) {
    constexpr uint64_t kLimit = 1ull << 28;
    uint64_t boxes = 0;
    // The bytes of one stored box, 53 with 4-byte floats. Dividing what remains by it bounds the
    // box count before the resize below.
    constexpr size_t kBoxBytes = 13 * sizeof(float) + 1;
    if (!r.GetVector(g.verts, kLimit) || !r.GetVector(g.tris, kLimit) || !r.GetVector(g.areas, kLimit) ||
        !r.Get(boxes) || boxes > r.remaining() / kBoxBytes)
        return false;
    g.boxes.resize(static_cast<size_t>(boxes));
    for (UprightBox& b : g.boxes)
        if (!GetBox(r, b)) return false;
    for (int i = 0; i < 3; ++i)
        if (!r.Get(g.bmin[i])) return false;
    for (int i = 0; i < 3; ++i)
        if (!r.Get(g.bmax[i])) return false;
    return true;
}

// Returns nothing if the file can't be opened or a read fails; an empty file gives an empty
// vector, which Load turns down by its size.
std::optional<std::vector<unsigned char>> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Writes beside the target and renames over it; false (and no file) on any failure.
bool WriteAtomically(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::error_code ec;
    // An error here is not checked, because the open below then fails and reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    // The temporary file sits in the target's folder, so the rename stays within one file system,
    // and the process id keeps two running programs from writing to the same one.
    const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The data is flushed to disk before the rename, so the final name doesn't come to stand for
    // contents that a power cut could still lose.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Replaces an existing file in one step; a reader that has the old one open keeps reading the
    // old contents.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

// The name joins the geometry hash with a checksum of the six settings, so agent types of
// different shape get files of their own for the same geometry.
std::filesystem::path DiskCache::PathFor(uint64_t geometryHash, const NavMeshAgentType& type) const {
    Writer w;
    PutSettings(w, type);
    char name[64];
    // Both hashes are padded to 16 hex digits, which makes the name 45 characters long and leaves
    // room in the buffer.
    std::snprintf(name, sizeof(name), "navmesh-%016llx-%016llx.bin", static_cast<unsigned long long>(geometryHash),
                  static_cast<unsigned long long>(Checksum(w.bytes.data(), w.bytes.size())));
    return folder_ / name;
}

DiskCache::LoadResult DiskCache::Load(const BuildGeometry& geometry, uint64_t geometryHash,
                                      const NavMeshAgentType& type) const {
    LoadResult result;
    // An empty folder turns the disk cache off: Load finds nothing and Save returns false.
    if (folder_.empty()) return result;
    const std::filesystem::path path = PathFor(geometryHash, type);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return result;
    const auto bytes = ReadWhole(path);
    // Set ahead of the checks, so each plain return below reports a file that exists but can't be
    // used.
    result.status = LoadStatus::Unusable;
    // The least a file can hold is 24 bytes: magic, two version numbers and the checksum. Without
    // this test the subtraction below could wrap around for a shorter file.
    if (!bytes || bytes->size() < sizeof(kMagic) + 2 * sizeof(uint32_t) + sizeof(uint64_t)) return result;
    const size_t body = bytes->size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, bytes->data() + body, sizeof(stored));
    // The reader ends before the checksum, so atEnd() below means the body was used up exactly.
    Reader r(bytes->data(), body);
    char magic[8];
    uint32_t format = 0, detour = 0;
    if (!r.Get(magic) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || !r.Get(format) || !r.Get(detour))
        return result;
    // Tested before the checksum, so a file from another version is reported as such whatever
    // follows its header. Detour's version counts too, because the tiles are stored in Detour's
    // own binary layout.
    if (format != kFormatVersion || detour != static_cast<uint32_t>(DT_NAVMESH_VERSION)) {
        result.status = LoadStatus::OtherVersion;
        return result;
    }
    if (stored != Checksum(bytes->data(), body)) return result;
    NavMeshAgentType settings;
    BuildGeometry stock;
    if (!GetSettings(r, settings) || !GetGeometry(r, stock)) return result;
    // Another input under the same name: not damaged, just not this build's.
    if (!SameShape(settings, type) || !SameGeometry(stock, geometry)) {
        result.status = LoadStatus::Missing;
        return result;
    }
    // Filled apart from the result and handed over only at the end, so a failure halfway never
    // returns a partial mesh.
    auto blueprint = std::make_shared<MeshBlueprint>();
    uint64_t tiles = 0;
    if (!r.Get(blueprint->params) || !r.Get(tiles) || tiles > (1u << 22)) return result;
    blueprint->tiles.resize(static_cast<size_t>(tiles));
    for (auto& tile : blueprint->tiles)
        if (!r.GetVector(tile, kMaxTileBytes)) return result;
    // Bytes left over mean the layout was not the one expected, even though the checksum matched.
    if (!r.atEnd()) return result;
    result.status = LoadStatus::Loaded;
    result.blueprint = std::move(blueprint);
    return result;
}

// Writes the fields in the order Load reads them. The full geometry goes in as well, since Load
// compares it with the build's own instead of relying on the hash in the name.
bool DiskCache::Save(const BuildGeometry& geometry, uint64_t geometryHash, const NavMeshAgentType& type,
                     const MeshBlueprint& blueprint) const {
    if (folder_.empty()) return false;
    Writer w;
    w.PutBytes(kMagic, sizeof(kMagic));
    w.Put(kFormatVersion);
    w.Put(static_cast<uint32_t>(DT_NAVMESH_VERSION));
    PutSettings(w, type);
    PutGeometry(w, geometry);
    w.Put(blueprint.params);
    w.Put<uint64_t>(blueprint.tiles.size());
    for (const auto& tile : blueprint.tiles) w.PutVector(tile);
    // The checksum is worked out before Put appends it, so it covers everything but itself.
    w.Put(Checksum(w.bytes.data(), w.bytes.size()));
    return WriteAtomically(PathFor(geometryHash, type), w.bytes);
}

// One cache for the whole process, made on the first call; C++ makes that first construction
// thread-safe.
DiskCache& DiskCache::Shared() {
    static DiskCache cache;
    return cache;
}

}  // namespace fc::nav
