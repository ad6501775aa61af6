// SPDX-License-Identifier: GPL-3.0-or-later
// The help's words on where the table is kept agree with where the game keeps it: the data folder
// of an installed game, the start folder of one run where it was built.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string leer(const std::string &ruta) {
    std::ifstream in(ruta);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The help's section on the records table, up to the next heading.
std::string seccionRecords(const std::string &ayuda) {
    const auto desde = ayuda.find("id=\"records\"");
    if (desde == std::string::npos)
        return {};
    return ayuda.substr(desde, ayuda.find("<h2", desde) - desde);
}

TEST(Ayuda, DiceDondeSeGuardaLaTabla) {
    const std::string seccion = seccionRecords(leer(BRIVANTA_AYUDA));
    ASSERT_FALSE(seccion.empty()) << BRIVANTA_AYUDA;
    const struct {
        const char *caso, *texto;
    } casos[] = {
        {"installed: the data folder", "~/.local/share/brivanta-memory"},
        {"installed: XDG_DATA_HOME", "$XDG_DATA_HOME/brivanta-memory"},
        {"run where it was built: the start folder", "carpeta desde la que se inicia el juego"},
    };
    for (const auto &c : casos)
        EXPECT_NE(seccion.find(c.texto), std::string::npos) << c.caso;
    // The README says the same of the installed game.
    EXPECT_NE(leer(BRIVANTA_README).find("~/.local/share/brivanta-memory"), std::string::npos);
}

} // namespace
