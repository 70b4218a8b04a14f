#pragma once
// Loading and saving the object: the one entry point for every object read
// (start-up, the "cur object" re-read, the M and N keys) and for "save obj.".
//
// Every load is all or nothing: the file is checked whole and the complete new
// set of object arrays is allocated before anything in the scene changes, so
// a file that is not a valid object, or memory that cannot be had, leaves the
// scene exactly as it was. The caller runs prepare_object after a load.

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene.h"
#include "io/import_child.h"

inline constexpr const char* kNotAnObjectMessage = "Not an 3d object file or read error.";

enum class LoadResult {
    kLoaded,
    kNotAnObject, // the caller shows kNotAnObjectMessage
    kMemoryFail,  // "Memory fail." has been shown already
    kCannotRead,  // read by path only: the file could not be opened or read
};

// object_file_kind of an object read from a mesh reply (OBJ, OFF and the
// library's formats); 0 is 3DS and 1 ASC.
inline constexpr int kObjectKindMesh = 2;

// Reads the object of a start-up file: as 3DS when the bytes begin with "MM",
// else as ASC. On success the new object's vertices and faces replace the
// scene's, all other object arrays are allocated anew for the new counts, the
// bytes become object_file_data, object_file_kind is 0 (3DS) or 1 (ASC), and
// merged_vertex_count is kept but never above vertex_count. A file with no
// vertices at all is not an object.
LoadResult load_object(Scene& scene, std::vector<uint8_t> bytes);

// Reads object_file_data again with the reader of object_file_kind: the
// "file" re-read of "cur object" (which resets merged_vertex_count first) and
// of "bezier sr." and "Long pipe" set to "off". The bytes stay as they are.
LoadResult reload_object(Scene& scene);

// The M (merging) and N (replacing) loads: the bytes are read as 3DS whatever
// they begin with. Merging keeps the current object, scaled into the unit box,
// and appends the new one, also scaled into the unit box, with its face
// indices raised by the old vertex count; merged_vertex_count becomes the new
// object's vertex count. Replacing drops the current object and sets
// merged_vertex_count to 0. On success the bytes become object_file_data and
// object_file_kind is 0, so a later re-read takes them as 3DS.
LoadResult open_object_bytes(Scene& scene, std::vector<uint8_t> bytes, bool merging);

// The largest file that can be 3DS: the main chunk's length is a u32.
inline constexpr uint64_t kMax3dsFileBytes = 0xFFFFFFFFu;

// Reads the bytes of an object file for load_object (any_kind: 3DS when they
// begin with "MM", else ASC) or open_object_bytes (always 3DS). A 3DS file
// longer than kMax3dsFileBytes is refused before it is read. kLoaded: `bytes`
// holds the file. kCannotRead: it cannot be opened or read. kNotAnObject: it
// is too large to be an object file. kMemoryFail: its bytes could not be had,
// and "Memory fail." has been shown.
LoadResult read_object_file(Scene& scene, const std::string& path, bool any_kind,
                            std::vector<uint8_t>& bytes);

// open_object_bytes for a mesh reply (io/mesh_reply.h) in place of a 3DS
// file; object_file_kind becomes 2.
LoadResult open_mesh_reply(Scene& scene, std::vector<uint8_t> reply, bool merging);

// Reads the object of a start-up file at `path`: as 3DS when its bytes begin
// with "MM"; as ASC when its name ends in ".asc" or ".3ds", or when it is no
// ".obj", ".off" or ".ply" file and the ASC reader takes it; otherwise through
// import_mesh_file (own OBJ, OFF and PLY readers, the library in `helper`'s child
// process for the rest), after which object_file_data holds the mesh reply
// and object_file_kind is 2, so that a re-read decodes it again. Otherwise as
// load_object. When the import path fails, `reason` says why, for the
// standard error; otherwise it is left empty.
LoadResult load_object_file(Scene& scene, const std::string& path, const ImportHelper& helper,
                            std::string& reason);

// The M and N loads of a file at `path`: 3DS when its bytes begin with "MM",
// otherwise through import_mesh_file as load_object_file (never as ASC).
// Merging and replacing as open_object_bytes; object_file_kind becomes 0 or 2.
LoadResult open_object_file(Scene& scene, const std::string& path, const ImportHelper& helper,
                            bool merging, std::string& reason);

// Writes the current object's model positions (vertices, as prepared, not as
// drawn) and faces to `path` in the format of its extension (see
// encode_mesh_file), replacing any file of that name. Returns false with a
// one-line reason when the format is unknown or the file cannot be written.
bool save_object_as(const Scene& scene, const std::string& path, std::string& reason);

// "save obj.": writes "object.asc" and then "object.3ds" into `directory` (the
// current directory when empty) from the vertices as drawn in the last frame.
// The counts are left as they are. Each file replaces the old one only once it
// is written whole (write_whole_file). Returns false, writing nothing, when a
// vertex is not finite (neither reader could take it back), and false when
// either file could not be written or its bytes could not be had.
bool save_object_files(const Scene& scene, const std::string& directory = "");
