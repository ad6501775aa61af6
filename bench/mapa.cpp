// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports, in ms from just before its start, when each of its windows with
// a given title becomes viewable (mapped, and its window-manager frame too); then its peak
// resident memory, and optionally its CPU use while left alone.
//
//   bench_mapa [--espera S] [--ocioso S] --titulo T [--titulo T2 ...] -- PROGRAM [ARGS...]
//
// Output, one fact a line:
//   mapa <ms> <title>
//   cpu_mapa <ms> <title>    CPU time the program's threads had used when that window became
//                            viewable (threads that already ended are not counted)
//   cpu_principal_mapa <ms> <title>   the same for the main thread alone
//   vmhwm_kb <kB>            peak resident memory as soon as every window is viewable
//   objetos <n>              shared objects mapped then (distinct files from /proc/PID/maps)
//   plugin_imagen <file>     each of Qt's image plugins among them, one line each
//   cpu_listo_ms <ms>        CPU time the program had used by then (steadier than wall time
//                            on a busy machine)
//   vmhwm_1s_kb <kB>         the same one second later (first paints included)
//   cpu <percent of one core> <seconds measured>      from utime + stime (10 ms ticks)
//   cpu_ns <percent of one core> <seconds measured>   from every thread's schedstat (ns)
// Exit status 0 when every title was seen.
//
// Event driven (CreateNotify/MapNotify/PropertyNotify from the X server), so the time resolution
// is the scheduler's, not a polling period's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

double msDesde(Reloj::time_point t0) {
    return std::chrono::duration<double, std::milli>(Reloj::now() - t0).count();
}

// A window may vanish between an event and our question about it; that is not an error here.
int ignorarError(Display *, XErrorEvent *) { return 0; }

std::optional<std::string> propiedadTexto(Display *d, Window w, Atom nombre, Atom tipo) {
    Atom real = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char *datos = nullptr;
    if (XGetWindowProperty(d, w, nombre, 0, 1024, False, tipo, &real, &formato, &n, &resto, &datos) !=
        Success)
        return std::nullopt;
    std::optional<std::string> texto;
    if (datos && real == tipo && formato == 8)
        texto = std::string(reinterpret_cast<const char *>(datos), n);
    if (datos)
        XFree(datos);
    return texto;
}

std::optional<long> pidDeVentana(Display *d, Window w, Atom netWmPid) {
    Atom real = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char *datos = nullptr;
    if (XGetWindowProperty(d, w, netWmPid, 0, 1, False, XA_CARDINAL, &real, &formato, &n, &resto, &datos) !=
        Success)
        return std::nullopt;
    std::optional<long> pid;
    if (datos && real == XA_CARDINAL && formato == 32 && n == 1)
        pid = *reinterpret_cast<const long *>(datos); // Xlib hands 32-bit items as long
    if (datos)
        XFree(datos);
    return pid;
}

long campoStatus(pid_t pid, const char *campo) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    const std::string prefijo = std::string(campo) + ":";
    while (std::getline(f, linea))
        if (linea.rfind(prefijo, 0) == 0)
            return std::strtol(linea.c_str() + prefijo.size(), nullptr, 10);
    return -1;
}

// utime + stime in clock ticks.
long tiempoCpu(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string todo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; fields are counted after its closing parenthesis.
    const auto cierre = todo.rfind(')');
    if (cierre == std::string::npos)
        return -1;
    std::istringstream resto(todo.substr(cierre + 2));
    std::string campo;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && resto >> campo; ++i) {
        if (i == 14)
            utime = std::stol(campo);
        if (i == 15)
            stime = std::stol(campo);
    }
    return utime + stime;
}

// On-CPU time of every thread, in ns: finer than the clock ticks of utime + stime.
long long tiempoCpuNs(pid_t pid) {
    long long total = 0;
    const std::filesystem::path tareas = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto &t : std::filesystem::directory_iterator(tareas, ec)) {
        std::ifstream f(t.path() / "schedstat");
        long long ns = 0;
        if (f >> ns)
            total += ns;
    }
    return total;
}

// The main thread alone: the path every window waits on.
long long tiempoCpuPrincipalNs(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    f >> ns;
    return ns;
}

// The shared objects a process has mapped: every distinct file whose name is a library's
// ("libfoo.so", "libfoo.so.6", "ld-linux-x86-64.so.2"), the program itself and data files left out.
std::set<std::string> objetosCompartidos(pid_t pid) {
    std::set<std::string> objetos;
    std::ifstream f("/proc/" + std::to_string(pid) + "/maps");
    std::string linea;
    while (std::getline(f, linea)) {
        // address perms offset dev inode path: the path is what follows the fifth field.
        std::istringstream campos(linea);
        std::string direccion, permisos, desplazamiento, dispositivo, inodo, ruta;
        if (!(campos >> direccion >> permisos >> desplazamiento >> dispositivo >> inodo))
            continue;
        std::getline(campos >> std::ws, ruta);
        if (ruta.empty() || ruta.front() != '/')
            continue;
        // A library replaced on disk while mapped (a package upgrade) is still one.
        if (const std::string borrado = " (deleted)"; ruta.ends_with(borrado))
            ruta.resize(ruta.size() - borrado.size());
        const std::string nombre = std::filesystem::path(ruta).filename().string();
        const auto so = nombre.find(".so");
        if (so != std::string::npos && (so + 3 == nombre.size() || nombre[so + 3] == '.'))
            objetos.insert(ruta);
    }
    return objetos;
}

void terminar(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int uso() {
    std::fprintf(
        stderr, "uso: bench_mapa [--espera S] [--ocioso S] --titulo T [--titulo T ...] -- PROGRAMA [ARGS]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    std::vector<std::string> titulos;
    double espera = 30, ocioso = 0;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            return uso();
        if (a == "--titulo")
            titulos.emplace_back(argv[++i]);
        else if (a == "--espera")
            espera = std::atof(argv[++i]);
        else if (a == "--ocioso")
            ocioso = std::atof(argv[++i]);
        else
            return uso();
    }
    if (titulos.empty() || i >= argc)
        return uso();

    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "bench_mapa: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignorarError);
    const Window raiz = DefaultRootWindow(d);
    const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom netWmPid = XInternAtom(d, "_NET_WM_PID", False);
    XSelectInput(d, raiz, SubstructureNotifyMask);
    XSync(d, False);

    const auto t0 = Reloj::now();
    const pid_t hijo = fork();
    if (hijo < 0) {
        std::perror("fork");
        return 2;
    }
    if (hijo == 0) {
        // The start instant on CLOCK_MONOTONIC, for a program that wants to time its own steps.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count();
        setenv("BENCH_T0_NS", std::to_string(ns).c_str(), 1);
        execvp(argv[i], argv + i);
        std::perror("exec");
        _exit(127);
    }

    std::map<std::string, double> vistos;
    std::map<std::string, double> cpuVisto;     // the program's CPU time then, ms
    std::map<std::string, double> cpuPrincipal; // its main thread's alone
    std::vector<Window> ventanas;               // top-level windows created since the start
    auto titulo = [&](Window w) {
        if (auto t = propiedadTexto(d, w, netWmName, utf8))
            return *t;
        return propiedadTexto(d, w, XA_WM_NAME, XA_STRING).value_or(std::string());
    };
    auto revisar = [&] {
        for (Window w : ventanas) {
            const std::string t = titulo(w);
            bool buscado = false;
            for (const auto &b : titulos)
                buscado = buscado || (b == t && !vistos.count(b));
            if (!buscado)
                continue;
            // Another program's window of the same title is not ours.
            if (const auto pid = pidDeVentana(d, w, netWmPid); pid && *pid != hijo)
                continue;
            XWindowAttributes at{};
            if (XGetWindowAttributes(d, w, &at) && at.map_state == IsViewable) {
                vistos[t] = msDesde(t0);
                cpuVisto[t] = static_cast<double>(tiempoCpuNs(hijo)) / 1e6;
                cpuPrincipal[t] = static_cast<double>(tiempoCpuPrincipalNs(hijo)) / 1e6;
            }
        }
    };

    bool vivo = true;
    while (vistos.size() < titulos.size() && msDesde(t0) < espera * 1000) {
        if (waitpid(hijo, nullptr, WNOHANG) == hijo) {
            vivo = false;
            break;
        }
        if (XPending(d) == 0) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case CreateNotify:
            if (e.xcreatewindow.parent == raiz && !e.xcreatewindow.override_redirect) {
                ventanas.push_back(e.xcreatewindow.window);
                XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask | PropertyChangeMask);
                revisar();
            }
            break;
        case DestroyNotify:
            std::erase(ventanas, e.xdestroywindow.window);
            break;
        case MapNotify:
        case ReparentNotify:
        case PropertyNotify:
            revisar();
            break;
        default:
            break;
        }
    }
    XSelectInput(d, raiz, NoEventMask);
    for (Window w : ventanas)
        XSelectInput(d, w, NoEventMask);
    XSync(d, True);

    for (const auto &t : titulos) {
        if (vistos.count(t)) {
            std::printf("mapa %.1f %s\n", vistos[t], t.c_str());
            std::printf("cpu_mapa %.1f %s\n", cpuVisto[t], t.c_str());
            std::printf("cpu_principal_mapa %.1f %s\n", cpuPrincipal[t], t.c_str());
        } else
            std::printf("falta %s\n", t.c_str());
    }
    const bool completo = vistos.size() == titulos.size();
    if (vivo) {
        std::printf("vmhwm_kb %ld\n", campoStatus(hijo, "VmHWM"));
        const std::set<std::string> objetos = objetosCompartidos(hijo);
        std::printf("objetos %zu\n", objetos.size());
        for (const auto &o : objetos)
            if (o.find("/plugins/imageformats/") != std::string::npos)
                std::printf("plugin_imagen %s\n", std::filesystem::path(o).filename().c_str());
        std::printf("cpu_listo_ms %.1f\n", static_cast<double>(tiempoCpuNs(hijo)) / 1e6);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("vmhwm_1s_kb %ld\n", campoStatus(hijo, "VmHWM"));
        std::fflush(stdout);
        if (completo && ocioso > 0) {
            const long antes = tiempoCpu(hijo);
            const long long antesNs = tiempoCpuNs(hijo);
            const auto t1 = Reloj::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(ocioso));
            const long despues = tiempoCpu(hijo);
            const long long despuesNs = tiempoCpuNs(hijo);
            const double s = std::chrono::duration<double>(Reloj::now() - t1).count();
            const double pct =
                100.0 * static_cast<double>(despues - antes) / static_cast<double>(sysconf(_SC_CLK_TCK)) / s;
            const double pctNs = 100.0 * static_cast<double>(despuesNs - antesNs) / 1e9 / s;
            std::printf("cpu %.3f %.1f\n", pct, s);
            std::printf("cpu_ns %.4f %.1f\n", pctNs, s);
        }
        terminar(hijo);
    } else {
        std::printf("salio antes de tiempo\n");
    }
    XCloseDisplay(d);
    return completo ? 0 : 1;
}
