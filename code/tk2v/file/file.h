#pragma once
#include "tk2v/util/types.h"

#include <string>

struct zzip_file;
typedef struct zzip_file ZZIP_FILE;
typedef const char* const zzip_strings_t; // as zziplib declares it

// Whole-file access over the assigns and zip packs. A name is looked up as a plain file first,
// then inside a ".zip" or ".pak" pack named after one of its folders. Writing goes to plain files.

// The whole file in a new malloc'ed block (free it with free); null and size 0 on failure or when empty.
void* file_readFullAndMalloc(const std::string& name, u32* outSize = nullptr);
// The same read for a file that may be missing, with one look for it: false, without a log line, when
// it is neither a plain file nor in a pack; else true, with what file_readFullAndMalloc gives.
bool file_readFullIfExists(const std::string& name, void*& data, u32& size);
// Replaces the file as a whole: a crash leaves either the old or the new contents, never a mix.
// A write that fails leaves errno saying why.
// The new contents go to "<target>.tmp<pid>-<n>" first; a writer killed before its rename leaves
// that file behind, so each write first removes those of the same target whose writer is gone.
bool file_writeFull(const std::string& name, const void* data, u32 size);

// Moves the plain file or folder out of the way to "<name>.<tag>-<n>" beside it, with the lowest n
// from 1 that names nothing yet: nothing is ever replaced. `keptAs` gets the real path it now has.
// False, leaving the entry where it was, when there is none or it cannot be moved.
bool file_setAside(const std::string& name, const std::string& tag, std::string& keptAs);

// Where a whole-file write stands when a kill there must still leave the target whole: the temporary
// file written and synced, then closed and about to be renamed, then renamed over the target. A file
// set aside stands before and after its one rename.
enum class FileWritePoint { TempWritten, BeforeRename, AfterRename, BeforeSetAside, AfterSetAside };
using FileWriteProbe = void (*)(FileWritePoint point, const std::string& target);
// Test hook: while set, every file_writeFull and file_setAside calls it at each of its points with the
// resolved target, so that a test can stop the process there; null (the default) turns it off.
void file_setWriteProbe(FileWriteProbe probe);
// The size in bytes of the plain file or of the packed member, whose name must match exactly.
u32 file_getSize(const std::string& name);

bool file_exists(const std::string& name);
bool file_existsPlain(const std::string& name);
bool file_existsEx(const std::string& name, bool alsoInPacks);
bool file_dirExistsPlain(const std::string& name);
bool file_dirExists(const std::string& name);
bool file_dirExistsEx(const std::string& name, bool alsoInPacks);
// The plain folder exists and new files can be made in it.
bool file_dirWritablePlain(const std::string& name);
// Why new files cannot be made in the plain folder, as an errno value (ENOTDIR: a file stands at its
// path or on the way there; a missing folder: why its nearest existing folder takes no new one, else
// ENOENT); 0 when they can.
int file_dirWriteError(const std::string& name);
// Why the plain file cannot be opened for writing, as an errno value (EISDIR: a folder stands in its
// place); 0 when it can, or when it is missing and its folder takes new files.
int file_writeErrorPlain(const std::string& name);

std::string file_getDir(const std::string& name);
std::string file_getName(const std::string& name);
std::string file_getExt(const std::string& name);

// The pack-aware open of an already resolved name (zziplib's open with the pack cache). `extensions`
// is a null-terminated list of pack extensions; null means ".zip" then ".pak".
ZZIP_FILE* file_open(const std::string& resolvedName, int flags, int modes, zzip_strings_t* extensions);

// Closes every cached pack directory and empties the cache.
void file_closePacks();
void file_destroyPackCache();
