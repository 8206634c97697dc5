/*
 * Shows GTK's file and folder choosers for the engine, converting between the engine's Shift-JIS
 * paths and the host's UTF-8 paths. RunGtkFileChooser builds the dialog, adds the filters parsed
 * from the request with each pattern made case-insensitive, and points it at the initial folder
 * and file. It then hands the dialog to RunChooser, which runs it modally, turns the accepted host
 * name into an engine path and destroys the dialog. RunGtkFolderChooser skips that setup and
 * shares only the last step.
 */
#include "platform/gtk/gtk_file_chooser.h"

#include <gtk/gtk.h>

#include <cctype>

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// A Windows pattern as GTK takes it: letters match either case, as names do
// there, and "*.*" means every file, also those without a dot.
std::string GtkPattern(const std::string& patternUtf8) {
    // Only the exact pattern "*.*" is widened; "*.TXT" goes through the loop below.
    if (patternUtf8 == "*.*") return "*";
    std::string out;
    for (char c : patternUtf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Only ASCII letters get a bracket pair, so the bytes of multibyte UTF-8 characters are
        // copied intact. For example, "*.bmp" becomes "*.[bB][mM][pP]".
        if (u < 0x80 && std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

void AddFilters(GtkFileChooser* chooser, const std::string& filter) {
    // Each parsed entry becomes one GTK filter that carries the entry's name and all of its
    // patterns.
    for (const SFileFilter& entry : ParseFileFilter(filter)) {
        GtkFileFilter* gtkFilter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtkFilter, SjisToUtf8(entry.name).c_str());
        for (const std::string& pattern : entry.patterns)
            gtk_file_filter_add_pattern(gtkFilter, GtkPattern(SjisToUtf8(pattern)).c_str());
        gtk_file_chooser_add_filter(chooser, gtkFilter);  // the chooser takes it
    }
}

// The initial file: a name in the initial folder, or a path of its own.
void SetInitialFile(GtkFileChooser* chooser, const SFileChooserRequest& request) {
    if (request.initialFile.empty()) return;
    // An empty last component leaves the chooser as it is.
    std::vector<std::string> parts = SplitPathComponents(request.initialFile);
    if (parts.empty() || parts.back().empty()) return;
    std::string enginePath = request.initialFile;
    // A bare name joins the initial folder: folder "C:\data" and file "save.dat" give
    // "C:\data\save.dat". A path with folders of its own is used as given.
    if (parts.size() == 1 && !request.initialFolder.empty())
        enginePath = request.initialFolder + "\\" + request.initialFile;
    std::string host;
    // A bare name with no initial folder is never resolved, so host stays empty. A save chooser
    // then gets only the name, and an open chooser gets nothing.
    if (parts.size() > 1 || !request.initialFolder.empty()) {
        // GetFullPathName makes a relative engine path absolute before it is mapped onto the host.
        // A failed mapping leaves host empty.
        if (!ResolveHostPath(GetFullPathName(enginePath), host)) host.clear();
    }
    // A save chooser gets the folder and the name separately, so the file need not exist. An open
    // chooser selects the resolved file itself.
    if (request.save) {
        if (!host.empty()) {
            gchar* folder = g_path_get_dirname(host.c_str());
            gtk_file_chooser_set_current_folder(chooser, folder);
            g_free(folder);
        }
        // The name is always the last component, even when its folder could not be resolved.
        gtk_file_chooser_set_current_name(chooser, SjisToUtf8(parts.back()).c_str());
    } else if (!host.empty()) {
        gtk_file_chooser_set_filename(chooser, host.c_str());
    }
}

// Runs the chooser and destroys it; true with the chosen engine path. A name
// Shift-JIS cannot hold is refused.
bool RunChooser(GtkWidget* dialog, std::string& path) {
    bool chosen = false;
    // Only the accept response yields a path. Cancel, closing the window or any other response
    // returns false.
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (char* host = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            std::string engine = HostToEnginePath(host);
            g_free(host);
            // An empty conversion leaves path untouched and the result false.
            if (!engine.empty()) {
                path = engine;
                chosen = true;
            }
        }
    }
    // The pending events run after the destroy, so the dialog is off the screen before the result
    // returns.
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    return chosen;
}

}  // namespace

bool RunGtkFileChooser(HWND, const SFileChooserRequest& request, std::string& path) {
    // Without a default display no dialog is made, and path is left unchanged.
    if (!gdk_display_get_default()) return false;
    const GtkFileChooserAction action = request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
    std::string title = SjisToUtf8(request.title);
    // An empty title gets a default that depends on whether this is a save or an open chooser.
    if (title.empty()) title = request.save ? "名前を付けて保存" : "ファイルを開く";
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(title.c_str(), nullptr, action, "キャンセル", GTK_RESPONSE_CANCEL,
                                    request.save ? "保存" : "開く", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // The caller decides what happens to a file that exists already.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    // Local only, so an accepted choice has a local filename for gtk_file_chooser_get_filename to
    // return.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    AddFilters(chooser, request.filter);
    std::string folder;
    // An initial folder that cannot be resolved is ignored. For a save with a resolvable file,
    // SetInitialFile sets the folder again afterwards.
    if (!request.initialFolder.empty() && ResolveHostPath(request.initialFolder, folder))
        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    SetInitialFile(chooser, request);

    return RunChooser(dialog, path);
}

// No filters, no initial folder and no display check here; the title is already UTF-8.
bool RunGtkFolderChooser(const std::string& titleUtf8, std::string& path) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(titleUtf8.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                                    "キャンセル", GTK_RESPONSE_CANCEL, "OK", GTK_RESPONSE_ACCEPT,
                                                    nullptr);
    return RunChooser(dialog, path);
}
