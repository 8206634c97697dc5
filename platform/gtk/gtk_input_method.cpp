/*
 * Connects the engine's input-method object to GTK: each window gets, on first need, a GTK
 * multi-context whose commit and preedit signals reach the CInputMethod callbacks with the
 * window's handle. Requests from the engine (open, reset, destroy) may come from any thread and
 * are posted to the GTK thread. Key filtering and focus changes arrive there from the window
 * system's event handlers, so m_Hosts is touched on the GTK thread alone. A context is bound to
 * its GDK window by the first key the window receives, and until then opening it does nothing. The
 * free functions reach this object through the window system's input method.
 */
#include "platform/gtk/gtk_input_method.h"

#include "platform/input_method.h"
#include "platform/window_system.h"

#include <gtk/gtk.h>

#include "platform/gtk/gtk_thread.h"

#include <map>
#include <memory>

namespace {

class CGtkInputMethod : public CInputMethod {
public:
    using CInputMethod::CInputMethod;
    // RunOnGtk waits for the task, so every context is released before the object goes. Without a
    // display the task never runs, and none was ever made.
    ~CGtkInputMethod() override {
        // After everything posted before, so no task for this object is left.
        RunOnGtk([this] {
            for (auto& entry : m_Hosts) _Free(*entry.second);
        });
    }

    // FilterKey and Focus run on the GTK thread, from the window's events; the
    // contexts are only ever touched there.

    bool FilterKey(HWND hwnd, GdkEventKey* event) {
        // A closed context lets the key through untouched and creates no record.
        if (!event || !IsOpen(hwnd)) return false;
        Host& h = _HostOf(hwnd);
        // The first key binds the context: the event's GDK window becomes its client, and focus
        // goes in at once, because Focus skipped the context while it had no client.
        if (!h.client && event->window) {
            h.client = event->window;
            gtk_im_context_set_client_window(h.context, h.client);
            gtk_im_context_focus_in(h.context);
        }
        // GTK's answer decides whether the caller reports VK_PROCESSKEY instead of the key.
        return gtk_im_context_filter_keypress(h.context, event) != FALSE;
    }

    void Focus(HWND hwnd, bool focused) {
        auto it = m_Hosts.find(hwnd);
        // Windows without a bound context are skipped. Focus goes in only while the engine has the
        // context open; every other case focuses out.
        if (it == m_Hosts.end() || !it->second->client) return;
        if (focused && IsOpen(hwnd)) {
            gtk_im_context_focus_in(it->second->context);
        } else {
            gtk_im_context_focus_out(it->second->context);
        }
    }

protected:
    void _HostSetOpen(HWND hwnd, bool open) override {
        // hwnd and open are captured by value, and the task runs after everything posted before
        // it, so a quick open and close keep their order.
        PostToGtk([this, hwnd, open] { _SetOpen(hwnd, open); });
    }
    void _HostReset(HWND hwnd) override {
        // A reset for a window without a context does nothing and creates none.
        PostToGtk([this, hwnd] {
            auto it = m_Hosts.find(hwnd);
            if (it != m_Hosts.end()) gtk_im_context_reset(it->second->context);
        });
    }
    void _HostDestroy(HWND hwnd) override {
        // The record is freed and dropped; a later key or open for the same window makes a fresh
        // context.
        PostToGtk([this, hwnd] {
            auto it = m_Hosts.find(hwnd);
            if (it == m_Hosts.end()) return;
            _Free(*it->second);
            m_Hosts.erase(it);
        });
    }

private:
    void _SetOpen(HWND hwnd, bool open) {
        Host& h = _HostOf(hwnd);
        // _HostOf creates the context even here, so its signals are connected before the first key
        // binds it.
        if (!h.client) return;  // connected to its window by the first key
        if (open) {
            gtk_im_context_focus_in(h.context);
        } else {
            gtk_im_context_reset(h.context);
            gtk_im_context_focus_out(h.context);
        }
    }
    // One record per window. Its address is the signals' user data, so it is held through
    // unique_ptr and stays put while the map changes.
    struct Host {
        CGtkInputMethod* self = nullptr;
        HWND hwnd = nullptr;
        GtkIMContext* context = nullptr;
        GdkWindow* client = nullptr;
    };

    // operator[] inserts an empty slot for an unknown window, which is filled at once.
    Host& _HostOf(HWND hwnd) {
        auto& slot = m_Hosts[hwnd];
        if (!slot) {
            slot = std::make_unique<Host>();
            slot->self = this;
            slot->hwnd = hwnd;
            // A multi-context lets GTK pick the input method the user has configured.
            slot->context = gtk_im_multicontext_new();
            g_signal_connect(slot->context, "commit", G_CALLBACK(_OnCommit), slot.get());
            g_signal_connect(slot->context, "preedit-start", G_CALLBACK(_OnPreeditStart), slot.get());
            g_signal_connect(slot->context, "preedit-changed", G_CALLBACK(_OnPreeditChanged), slot.get());
            g_signal_connect(slot->context, "preedit-end", G_CALLBACK(_OnPreeditEnd), slot.get());
        }
        return *slot;
    }

    // Handlers are disconnected by their data before the unref, so no signal can reach the record
    // afterwards. A second call does nothing, because context is cleared.
    static void _Free(Host& h) {
        if (!h.context) return;
        g_signal_handlers_disconnect_matched(h.context, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &h);
        gtk_im_context_set_client_window(h.context, nullptr);
        g_object_unref(h.context);
        h.context = nullptr;
        h.client = nullptr;
    }

    // A null commit text reaches the engine as an empty string.
    static void _OnCommit(GtkIMContext*, gchar* text, gpointer data) {
        Host* h = static_cast<Host*>(data);
        h->self->OnCommit(h->hwnd, text ? text : "");
    }
    static void _OnPreeditStart(GtkIMContext*, gpointer data) {
        Host* h = static_cast<Host*>(data);
        h->self->OnPreeditStart(h->hwnd);
    }
    static void _OnPreeditChanged(GtkIMContext* context, gpointer data) {
        Host* h = static_cast<Host*>(data);
        gchar* text = nullptr;
        PangoAttrList* attributes = nullptr;
        gint cursor = 0;
        // The preedit string and attribute list belong to the caller. They are freed after the
        // engine's callback, and the attributes are not passed on.
        gtk_im_context_get_preedit_string(context, &text, &attributes, &cursor);
        h->self->OnPreeditChanged(h->hwnd, text ? text : "", cursor);
        g_free(text);
        if (attributes) pango_attr_list_unref(attributes);
    }
    static void _OnPreeditEnd(GtkIMContext*, gpointer data) {
        Host* h = static_cast<Host*>(data);
        h->self->OnPreeditEnd(h->hwnd);
    }

    // Keyed by window handle, with one entry per window that has had a context.
    std::map<HWND, std::unique_ptr<Host>> m_Hosts;
};

}  // namespace

std::unique_ptr<CInputMethod> CreateDesktopInputMethod(CWindowSystem& windows) {
    return std::make_unique<CGtkInputMethod>(windows);
}

bool FilterKeyThroughInputMethod(CWindowSystem& windows, HWND hwnd, GdkEventKey* event) {
    // The cast relies on the window system's input method being the one made by
    // CreateDesktopInputMethod.
    return static_cast<CGtkInputMethod&>(windows.GetInputMethod()).FilterKey(hwnd, event);
}

void SetInputMethodFocus(CWindowSystem& windows, HWND hwnd, bool focused) {
    static_cast<CGtkInputMethod&>(windows.GetInputMethod()).Focus(hwnd, focused);
}
