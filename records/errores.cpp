// SPDX-License-Identifier: GPL-3.0-or-later
#include "errores.h"

#include <cerrno>

namespace brivanta {

std::string textoErrorES(int codigo) {
    switch (codigo) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case kAccesoDenegado:
        return "File access denied";
    case kLeerMasAlla:
        return "Read beyond end of file";
    case kDiscoLleno:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(codigo);
    }
}

int codigoDeErrno(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENAMETOOLONG:
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kAccesoDenegado;
    case ENOSPC:
    case EDQUOT:
        return kDiscoLleno;
    default:
        // An errno with no case keeps its number, which may equal a named code, so errorDeErrno
        // chooses the text instead of always asking textoErrorES.
        return err;
    }
}

void lanzarErrorES(int codigo) { throw ErrorES(codigo, textoErrorES(codigo)); }

ErrorES errorDeErrno(int err, Tocada tocada) {
    const int codigo = codigoDeErrno(err);
    // A changed number means a case in codigoDeErrno matched. ENOENT needs its own test because it
    // maps 2 to 2; errno 3, also unchanged, gets "I/O error 3" and not "Invalid filename".
    const bool propio = codigo != err || err == ENOENT;
    return {codigo, propio ? textoErrorES(codigo) : "I/O error " + std::to_string(err), tocada};
}

// The error carries the default Tocada::Nada, so tablaTocada() is false for whoever catches it.
void lanzarErrno(int err) { throw errorDeErrno(err); }

} // namespace brivanta
