// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam between the library of card sets and the disk: every call that changes the data
// folder goes through here, so a test can fail or stop any step and see every call.
// Paths are in the system's encoding; each call returns -1 with errno set on failure.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brivanta {

struct SistemaCartas {
    // renameat2 with its flags (RENAME_NOREPLACE, RENAME_EXCHANGE).
    std::function<int(const std::string &de, const std::string &a, unsigned modo)> renombrar;
    std::function<int(const std::string &destino, const std::string &enlace)> symlink;
    std::function<int(const std::string &ruta)> unlink;
    std::function<int(const std::string &ruta, unsigned modo)> mkdir;
    std::function<int(const std::string &ruta)> rmdir;
    // A new file with all of `datos`; never replaces one.
    std::function<int(const std::string &ruta, std::string_view datos)> escribirNuevo;
    // syncfs on the file system holding the folder.
    std::function<int(const std::string &carpeta)> syncfs;
    // fsync on the folder itself, so the renames in it last.
    std::function<int(const std::string &carpeta)> fsyncCarpeta;
    // The set's folder to the desktop's trash (QFile::moveToTrash); never a delete.
    std::function<int(const std::string &carpeta)> papelera;
    static SistemaCartas posix();
};

} // namespace brivanta
