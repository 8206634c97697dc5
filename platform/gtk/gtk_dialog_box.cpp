#include "platform/gtk/gtk_dialog_box.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_state.h"
#include "platform/encoding.h"

namespace {

// Dialog units to pixels for a 9 to 10 point face: a quarter of the average
// character width across, an eighth of its height down.
int ToPixelsX(LONG units) { return static_cast<int>(units * 3 / 2); }
int ToPixelsY(LONG units) { return static_cast<int>(units * 13 / 8); }

struct SGtkDialog {
    CDialogState* state = nullptr;
    const DialogProcedure* procedure = nullptr;
    std::map<int, GtkWidget*> widgets;
    bool updating = false;  // set while the procedure's changes are mirrored on screen

    void Command(int id) {
        if (updating || state->IsEnded()) return;
        (*procedure)(*state, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
    }

    void Mirror(int id) {
        auto it = widgets.find(id);
        if (it == widgets.end()) return;
        const SDialogControlState& control = state->GetControls().at(id);
        updating = true;
        gtk_widget_set_sensitive(it->second, control.enabled);
        if (control.kind == EDialogControl::CheckBox)
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(it->second), control.checked);
        else if (control.kind == EDialogControl::Edit)
            gtk_entry_set_text(GTK_ENTRY(it->second), SjisToUtf8(control.text).c_str());
        updating = false;
    }
};

struct SControlLink {
    SGtkDialog* dialog;
    int id;
};

void OnClicked(GtkWidget*, gpointer data) {
    auto* link = static_cast<SControlLink*>(data);
    link->dialog->Command(link->id);
}

void OnToggled(GtkToggleButton* button, gpointer data) {
    auto* link = static_cast<SControlLink*>(data);
    if (link->dialog->updating) return;
    link->dialog->updating = true;
    link->dialog->state->SetChecked(link->id, gtk_toggle_button_get_active(button));
    link->dialog->updating = false;
    link->dialog->Command(link->id);
}

void OnEdited(GtkEditable* editable, gpointer data) {
    auto* link = static_cast<SControlLink*>(data);
    if (link->dialog->updating) return;
    gchar* text = gtk_editable_get_chars(editable, 0, -1);
    link->dialog->updating = true;
    link->dialog->state->SetText(link->id, Utf8ToSjis(text ? text : ""));
    link->dialog->updating = false;
    g_free(text);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* dialog = static_cast<SGtkDialog*>(data);
    dialog->Command(IDCANCEL);
    if (!dialog->state->IsEnded()) dialog->state->End(IDCANCEL);
    return TRUE;  // the loop below destroys the window
}

}  // namespace

int RunGtkDialog(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure) {
    if (!gdk_display_get_default()) return IDCANCEL;
    CDialogState state(dialogTemplate, owner);
    SGtkDialog dialog;
    dialog.state = &state;
    dialog.procedure = &procedure;

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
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

    std::vector<std::unique_ptr<SControlLink>> links;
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

    state.m_OnChange = [&dialog](int id) {
        if (!dialog.updating) dialog.Mirror(id);
    };
    procedure(state, WM_INITDIALOG, 0, 0);
    gtk_widget_show_all(window);
    while (!state.IsEnded()) gtk_main_iteration();
    gtk_widget_destroy(window);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    return state.GetResult();
}
