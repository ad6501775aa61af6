// SPDX-License-Identifier: GPL-3.0-or-later
#include "cmyk.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <lcms2.h>

#include <map>
#include <memory>
#include <string_view>

namespace brivanta::fotos {

namespace {

// Turns a CMYK JPEG held in memory into an sRGB picture through its embedded ICC profile.
// perfilCmyk gathers the profile from the header segments; the caller hands it to cmykConPerfil,
// which has decodificarTintas decode the inks and then converts them row by row. A libjpeg error
// jumps back into decodificarTintas and a warning sets a flag, and both end as a null image.
unsigned byte(std::span<const char> d, std::size_t i) { return static_cast<unsigned char>(d[i]); }

// `mgr` must stay the first member: libjpeg hands back only a pointer to it, which the callbacks
// cast to the whole struct.
struct Errores {
    jpeg_error_mgr mgr;
    std::jmp_buf salto;
    bool avisos = false; // libjpeg decodes a damaged picture and only warns
};

// libjpeg requires that error_exit never return, hence the jump.
extern "C" void salir(j_common_ptr c) { std::longjmp(reinterpret_cast<Errores *>(c->err)->salto, 1); }
// Negative levels are warnings about corrupt data; the others are trace messages.
extern "C" void avisar(j_common_ptr c, int nivel) {
    if (nivel < 0)
        reinterpret_cast<Errores *>(c->err)->avisos = true;
}
extern "C" void callar(j_common_ptr) {}
extern "C" void sinErroresCms(cmsContext, cmsUInt32Number, const char *) {}

// Rows of inks decoded into `tintas`; false on damage. Nothing with a destructor lives here, so
// the jump from libjpeg's error leaves nothing behind.
bool decodificarTintas(std::span<const char> jpeg, int denominador, QImage &tintas, bool &adobe) {
    jpeg_decompress_struct d{};
    Errores e{};
    d.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = salir;
    e.mgr.emit_message = avisar;
    e.mgr.output_message = callar;
    if (setjmp(e.salto)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char *>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    // libjpeg also converts YCCK to CMYK here; a colour space it cannot convert raises an error
    // and takes the jump.
    d.out_color_space = JCS_CMYK;
    d.scale_num = 1;
    d.scale_denom = static_cast<unsigned>(denominador);
    jpeg_start_decompress(&d);
    adobe = d.saw_Adobe_marker;
    // RGB32 serves only as four bytes a pixel, one per ink; these are not colours yet.
    tintas =
        QImage(static_cast<int>(d.output_width), static_cast<int>(d.output_height), QImage::Format_RGB32);
    // Reuses the error path, so the decoder is destroyed in one place.
    if (tintas.isNull() || d.output_components != 4)
        salir(reinterpret_cast<j_common_ptr>(&d));
    while (d.output_scanline < d.output_height) {
        JSAMPROW fila = tintas.scanLine(static_cast<int>(d.output_scanline));
        jpeg_read_scanlines(&d, &fila, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return !e.avisos;
}

} // namespace

QByteArray perfilCmyk(std::span<const char> d) {
    std::map<int, QByteArray> trozos;
    bool cuatro = false;
    // Skips the two-byte start-of-image marker.
    std::size_t i = 2;
    while (i + 4 <= d.size() && byte(d, i) == 0xFF) {
        const unsigned m = byte(d, i + 1);
        const std::size_t largo = byte(d, i + 2) << 8 | byte(d, i + 3);
        // The length counts its own two bytes, so less than 2 would make `largo - 2` wrap. Scan
        // data (DA) ends the header segments.
        if (m == 0xDA || m == 0xD9 || largo < 2 || i + 2 + largo > d.size())
            break;
        const std::string_view cuerpo(d.data() + i + 4, largo - 2);
        // The signature's 12 bytes include its final zero, hence the explicit length. Byte 12 is
        // the piece's number, byte 13 the count, and the profile data starts at 14.
        if (m == 0xE2 && cuerpo.size() > 14 && cuerpo.starts_with(std::string_view("ICC_PROFILE\0", 12)))
            trozos[static_cast<unsigned char>(cuerpo[12])] =
                QByteArray(cuerpo.data() + 14, qsizetype(cuerpo.size() - 14));
        // C4, C8 and CC lie within the frame-header range but are not frame headers.
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof && cuerpo.size() >= 6)
            cuatro = cuerpo[5] == 4;
        i += 2 + largo;
    }
    if (!cuatro)
        return {};
    QByteArray perfil;
    // The map runs by piece number, so pieces stored as 2, 1 are joined as 1, 2.
    for (const auto &[n, trozo] : trozos)
        perfil += trozo;
    return perfil;
}

QImage cmykConPerfil(std::span<const char> jpeg, const QByteArray &perfil, int denominador) {
    QImage tintas;
    bool adobe = false;
    if (!decodificarTintas(jpeg, denominador, tintas, adobe))
        return {};
    const cmsContext contexto = cmsCreateContext(nullptr, nullptr);
    cmsSetLogErrorHandlerTHR(contexto, sinErroresCms);
    const auto borrarPerfil = [](cmsHPROFILE p) { cmsCloseProfile(p); };
    const std::unique_ptr<void, decltype(borrarPerfil)> entrada(
        cmsOpenProfileFromMemTHR(contexto, perfil.constData(), static_cast<cmsUInt32Number>(perfil.size())),
        borrarPerfil);
    const std::unique_ptr<void, decltype(borrarPerfil)> salida(cmsCreate_sRGBProfileTHR(contexto),
                                                               borrarPerfil);
    QImage hecha;
    // The transform reads four inks a pixel, so a profile for another colour space is refused and
    // the result stays null.
    if (entrada && salida && cmsGetColorSpace(entrada.get()) == cmsSigCmykData) {
        // Photoshop's CMYK JPEGs (an Adobe marker) store the inks inverted.
        const cmsHTRANSFORM t =
            cmsCreateTransformTHR(contexto, entrada.get(), adobe ? TYPE_CMYK_8_REV : TYPE_CMYK_8,
                                  salida.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
        if (t) {
            hecha = QImage(tintas.size(), QImage::Format_RGB32);
            hecha.fill(Qt::black); // the alpha byte the transform leaves alone
            for (int y = 0; y < tintas.height(); ++y)
                cmsDoTransform(t, tintas.constScanLine(y), hecha.scanLine(y),
                               static_cast<cmsUInt32Number>(tintas.width()));
            cmsDeleteTransform(t);
        }
    }
    cmsDeleteContext(contexto);
    return hecha;
}

} // namespace brivanta::fotos
