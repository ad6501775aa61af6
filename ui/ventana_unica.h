// SPDX-License-Identifier: GPL-3.0-or-later
// The one reference through which a dialog is reached: the dialog is made at its first use, once,
// and kept until the window set goes. Start-up then pays only for the main window; which dialog
// was made when is nobody's concern, since each keeps its controls' state from one showing to the
// next all the same.
#pragma once

#include <cstdlib>
#include <utility>

namespace brivanta {

template <typename T> class VentanaUnica {
public:
    constexpr VentanaUnica() = default;
    VentanaUnica(const VentanaUnica &) = delete;
    VentanaUnica &operator=(const VentanaUnica &) = delete;

    T *get() {
        if (!ventana_)
            crear();
        return ventana_;
    }
    T *operator->() { return get(); }
    T &operator*() { return *get(); }
    operator T *() { return get(); }

    // Whether the dialog has been made; asks without making it.
    bool hecha() const { return ventana_ != nullptr; }
    void destruir() { delete std::exchange(ventana_, nullptr); }

private:
    void crear() {
        // A dialog whose own construction reached it through this reference would be made twice.
        if (creando_)
            std::abort();
        creando_ = true;
        try {
            ventana_ = new T();
        } catch (...) {
            creando_ = false;
            throw;
        }
        creando_ = false;
        // Set before its creation step runs, which may reach the dialog through this reference.
        if constexpr (requires(T & t) { t.FormCreate(); })
            ventana_->FormCreate();
    }

    T *ventana_ = nullptr;
    bool creando_ = false;
};

} // namespace brivanta
