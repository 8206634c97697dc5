#include "platform/gtk/gtk_dialog_box.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog_state.h"
#include "platform/encoding.h"
#include "platform/end_signals.h"
#include "platform/gtk/gtk_thread.h"

namespace {

// Dialog units to pixels for a 9 to 10 point face: a quarter of the average
// character width across, an eighth of its height down.
int ToPixelsX(LONG units) { return static_cast<int>(units * 3 / 2); }
int ToPixelsY(LONG units) { return static_cast<int>(units * 13 / 8); }

// The dialog's state and procedure belong to the thread that runs the dialog;
// its widgets to the GTK thread. What the user does is handed to the dialog's
// thread as a task, and what the procedure changes is handed back to GTK.
struct SGtkDialog {
    CDialogState* state = nullptr;
    const DialogProcedure* procedure = nullptr;

    // GTK thread.
    GtkWidget* window = nullptr;
    std::map<int, GtkWidget*> widgets;
    bool updating = false;  // set while the procedure's changes are mirrored on screen

    // Tasks for the dialog's thread.
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;

    void Hand(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> guard(lock);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }

    // Dialog's thread: set while a change made on screen is written to the
    // state, which needs no mirroring back.
    bool fromScreen = false;

    void TakeFromScreen(const std::function<void()>& write) {
        fromScreen = true;
        write();
        fromScreen = false;
    }

    void Command(int id) {
        if (state->IsEnded()) return;
        (*procedure)(*state, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
    }

    // Any thread: closes the dialog as its Cancel. The procedure hears
    // IDCANCEL first; the dialog ends even if it stays open for that.
    void Cancel() {
        Hand([this] {
            Command(IDCANCEL);
            if (!state->IsEnded()) state->End(IDCANCEL);
        });
    }

    // Dialog's thread: shows the control as the state now has it.
    void Mirror(int id) {
        auto found = state->GetControls().find(id);
        if (found == state->GetControls().end()) return;
        SDialogControlState control = found->second;
        PostToGtk([this, id, control] {
            auto it = widgets.find(id);
            if (it == widgets.end()) return;
            updating = true;
            gtk_widget_set_sensitive(it->second, control.enabled);
            if (control.kind == EDialogControl::CheckBox)
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(it->second), control.checked);
            else if (control.kind == EDialogControl::Edit)
                gtk_entry_set_text(GTK_ENTRY(it->second), SjisToUtf8(control.text).c_str());
            updating = false;
        });
    }
};

struct SControlLink {
    SGtkDialog* dialog;
    int id;
};

void OnClicked(GtkWidget*, gpointer data) {
    auto* link = static_cast<SControlLink*>(data);
    SGtkDialog* dialog = link->dialog;
    int id = link->id;
    dialog->Hand([dialog, id] { dialog->Command(id); });
}

void OnToggled(GtkToggleButton* button, gpointer data) {
    auto* link = static_cast<SControlLink*>(data);
    if (link->dialog->updating) return;
    SGtkDialog* dialog = link->dialog;
    int id = link->id;
    bool checked = gtk_toggle_button_get_active(button) != FALSE;
    dialog->Hand([dialog, id, checked] {
        dialog->TakeFromScreen([&] { dialog->state->SetChecked(id, checked); });
        dialog->Command(id);
    });
}

void OnEdited(GtkEditable* editable, gpointer data) {
    auto* link = static_cast<SControlLink*>(data);
    if (link->dialog->updating) return;
    gchar* text = gtk_editable_get_chars(editable, 0, -1);
    std::string sjis = Utf8ToSjis(text ? text : "");
    g_free(text);
    SGtkDialog* dialog = link->dialog;
    int id = link->id;
    dialog->Hand([dialog, id, sjis] { dialog->TakeFromScreen([&] { dialog->state->SetText(id, sjis); }); });
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<SGtkDialog*>(data)->Cancel();
    return TRUE;  // the dialog's thread destroys the window
}

// Escape is the dialog's Cancel: the procedure gets command IDCANCEL (2), as
// from a Cancel button, and decides; a procedure that ignores it keeps the
// dialog open.
gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    auto* dialog = static_cast<SGtkDialog*>(data);
    dialog->Hand([dialog] { dialog->Command(IDCANCEL); });
    return TRUE;
}

// GTK thread: the dialogs of this file that are on screen.
std::set<SGtkDialog*>& OpenDialogs() {
    // Never destroyed: the GTK thread may still look at it while the process ends.
    static auto* dialogs = new std::set<SGtkDialog*>;
    return *dialogs;
}

// GTK thread: every open modal box closed as if its title bar's close button
// were pressed. A box run by gtk_dialog_run is modal and returns a negative
// response, which its runner takes as Cancel or No.
void CloseOpenBoxes() {
    for (SGtkDialog* dialog : OpenDialogs()) dialog->Cancel();
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next) g_object_ref(it->data);
    for (GList* it = windows; it; it = it->next) {
        GtkWindow* window = GTK_WINDOW(it->data);
        if (GTK_IS_DIALOG(window) && gtk_window_get_modal(window))
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
    }
    g_list_free_full(windows, g_object_unref);
}

// GTK thread: set while boxes are looked for at intervals.
bool g_Sweeping = false;

// A box asked for just before the signal may open after the first pass:
// look again at intervals while the program ends.
gboolean OnSweep(gpointer) {
    if (!IsEndSignalled()) {
        g_Sweeping = false;  // forgotten (tests)
        return G_SOURCE_REMOVE;
    }
    CloseOpenBoxes();
    return G_SOURCE_CONTINUE;
}

gboolean OnEndSignalWake(gint, GIOCondition, gpointer) {
    DrainEndSignalWake();
    if (!IsEndSignalled()) return G_SOURCE_CONTINUE;
    CloseOpenBoxes();
    if (!g_Sweeping) {
        g_Sweeping = true;
        g_timeout_add(50, OnSweep, nullptr);
    }
    return G_SOURCE_CONTINUE;
}

void BuildWidgets(SGtkDialog& dialog, const SDialogTemplate& dialogTemplate,
                  std::vector<std::unique_ptr<SControlLink>>& links) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    dialog.window = window;
    gtk_window_set_title(GTK_WINDOW(window), SjisToUtf8(dialogTemplate.caption).c_str());
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, ToPixelsX(dialogTemplate.width), ToPixelsY(dialogTemplate.height));
    gtk_container_add(GTK_CONTAINER(window), fixed);

    std::string css = "* { font-family: \"" + SjisToUtf8(dialogTemplate.font) + "\", sans-serif; font-size: " +
                      std::to_string(dialogTemplate.fontSize) + "pt; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);

    for (const SDialogControl& control : dialogTemplate.controls) {
        std::string text = SjisToUtf8(control.text);
        GtkWidget* widget = nullptr;
        auto link = std::make_unique<SControlLink>(SControlLink{&dialog, control.id});
        switch (control.kind) {
            case EDialogControl::Group:
                widget = gtk_frame_new(text.c_str());
                break;
            case EDialogControl::CheckBox:
                widget = gtk_check_button_new_with_label(text.c_str());
                g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), link.get());
                break;
            case EDialogControl::Edit:
                widget = gtk_entry_new();
                gtk_entry_set_text(GTK_ENTRY(widget), text.c_str());
                g_signal_connect(widget, "changed", G_CALLBACK(OnEdited), link.get());
                break;
            case EDialogControl::Button:
                widget = gtk_button_new_with_label(text.c_str());
                g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), link.get());
                break;
        }
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        GtkWidget* child = GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
        if (child)
            gtk_style_context_add_provider(gtk_widget_get_style_context(child), GTK_STYLE_PROVIDER(provider),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_widget_set_size_request(widget, ToPixelsX(control.rect.right - control.rect.left),
                                    ToPixelsY(control.rect.bottom - control.rect.top));
        gtk_fixed_put(GTK_FIXED(fixed), widget, ToPixelsX(control.rect.left), ToPixelsY(control.rect.top));
        if (control.id != 0) dialog.widgets[control.id] = widget;
        links.push_back(std::move(link));
    }
    g_object_unref(provider);
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), &dialog);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), &dialog);
    OpenDialogs().insert(&dialog);
}

}  // namespace

void CloseGtkBoxesOnEndSignal() {
    static std::atomic<bool> watching{false};
    if (watching.load()) return;
    const int fd = GetEndSignalWakeFd();
    if (fd < 0 || !GtkHasDisplay() || watching.exchange(true)) return;
    // Ahead of the box that asked, as tasks run in order; a signal that
    // came earlier left the pipe readable and is seen at once.
    PostToGtk([fd] { g_unix_fd_add(fd, G_IO_IN, OnEndSignalWake, nullptr); });
}

int RunGtkDialog(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure) {
    if (!GtkHasDisplay()) return IDCANCEL;
    CloseGtkBoxesOnEndSignal();
    CDialogState state(dialogTemplate, owner);
    SGtkDialog dialog;
    dialog.state = &state;
    dialog.procedure = &procedure;
    std::vector<std::unique_ptr<SControlLink>> links;
    RunOnGtk([&] { BuildWidgets(dialog, dialogTemplate, links); });

    state.m_OnChange = [&dialog](int id) {
        if (!dialog.fromScreen) dialog.Mirror(id);
    };
    procedure(state, WM_INITDIALOG, 0, 0);
    PostToGtk([&dialog] { gtk_widget_show_all(dialog.window); });
    // The modal loop: the procedure runs here, on the thread that asked for the dialog.
    while (!state.IsEnded()) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> guard(dialog.lock);
            dialog.wake.wait(guard, [&] { return !dialog.tasks.empty(); });
            task = std::move(dialog.tasks.front());
            dialog.tasks.pop_front();
        }
        task();
    }
    // Destroyed after every change posted above; no signal reaches the dialog afterwards.
    RunOnGtk([&dialog] {
        OpenDialogs().erase(&dialog);
        g_signal_handlers_disconnect_matched(dialog.window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &dialog);
        gtk_widget_destroy(dialog.window);
        dialog.window = nullptr;
        dialog.widgets.clear();
    });
    return state.GetResult();
}
