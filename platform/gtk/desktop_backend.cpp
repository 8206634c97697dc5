/*
 * Provides the desktop backend: time from the monotonic clock, sleep on the calling thread, and
 * dialogs built with GTK. Every dialog call first arms the closing of boxes on an end signal. It
 * then hands its GTK work to CallOnGtk together with a second value: the box's default answer, or
 * false. Message boxes convert their Shift-JIS text to UTF-8, and without a display they print it
 * to standard error and return the default answer.
 */
#include "platform/gtk/desktop_backend.h"

#include <gtk/gtk.h>

#include <chrono>
#include <thread>
#include <cstdio>
#include <ctime>

#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/gtk/gtk_dialog_box.h"
#include "platform/gtk/gtk_file_chooser.h"
#include "platform/gtk/gtk_thread.h"
#include "platform/gtk/x11_programs.h"

namespace {

// Processes pending events without blocking, so the destroyed box is handled before the answer
// goes back.
void FlushEvents() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

int RunMessageBox(const std::string& textUtf8, const std::string& captionUtf8, UINT flags) {
    GtkMessageType kind = GTK_MESSAGE_OTHER;
    // The icon bits choose the message type; any other value gives a plain box.
    switch (flags & MB_ICONMASK) {
        case MB_ICONERROR: kind = GTK_MESSAGE_ERROR; break;
        case MB_ICONQUESTION: kind = GTK_MESSAGE_QUESTION; break;
        case MB_ICONWARNING: kind = GTK_MESSAGE_WARNING; break;
        case MB_ICONINFORMATION: kind = GTK_MESSAGE_INFO; break;
        default: break;
    }
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s", textUtf8.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), captionUtf8.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    switch (flags & MB_TYPEMASK) {
        case MB_YESNO:
            // Each button's response is the Windows answer code itself, so gtk_dialog_run returns
            // IDYES, IDNO and the like directly.
            gtk_dialog_add_buttons(GTK_DIALOG(dialog), "はい", IDYES, "いいえ", IDNO, nullptr);
            break;
        case MB_YESNOCANCEL:
            gtk_dialog_add_buttons(GTK_DIALOG(dialog), "はい", IDYES, "いいえ", IDNO, "キャンセル", IDCANCEL, nullptr);
            break;
        case MB_OKCANCEL:
            gtk_dialog_add_buttons(GTK_DIALOG(dialog), "OK", IDOK, "キャンセル", IDCANCEL, nullptr);
            break;
        case MB_RETRYCANCEL:
            gtk_dialog_add_buttons(GTK_DIALOG(dialog), "再試行", IDRETRY, "キャンセル", IDCANCEL, nullptr);
            break;
        default:
            gtk_dialog_add_buttons(GTK_DIALOG(dialog), "OK", IDOK, nullptr);
            break;
    }
    // The first button is the default one, as Return answers it.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), DefaultMessageBoxAnswer(flags));
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    int answer = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    FlushEvents();
    if (answer < 0) {
        // Closed from the title bar: the cancelling answer of the box.
        switch (flags & MB_TYPEMASK) {
            // A yes/no box has no Cancel, so closing it means No; an OK-only box answers OK.
            case MB_YESNO: answer = IDNO; break;
            case MB_OK: answer = IDOK; break;
            default: answer = IDCANCEL; break;
        }
    }
    return answer;
}

}  // namespace

// Whether the GTK thread could start decides, for the backend's whole life, whether message boxes
// go to GTK or to standard error.
CDesktopBackend::CDesktopBackend() { m_HasDisplay = StartGtkThread(); }

DWORD CDesktopBackend::GetMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The count starts at an arbitrary monotonic origin; the cast keeps its low 32 bits, so it
    // wraps after 2^32 ms (about 49.7 days), and unsigned differences stay correct across the
    // wrap.
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}

void CDesktopBackend::SleepMilliseconds(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int CDesktopBackend::ShowMessageBox(HWND, const std::string& text, const std::string& caption, UINT flags) {
    std::string textUtf8 = SjisToUtf8(text);
    std::string captionUtf8 = SjisToUtf8(caption);
    if (!m_HasDisplay) {
        std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
        return DefaultMessageBoxAnswer(flags);
    }
    // An end signal closes the box; the watch is set before the box opens.
    CloseGtkBoxesOnEndSignal();
    // The lambda reads the UTF-8 strings by reference, so they must stay alive until the call
    // returns.
    return CallOnGtk([&] { return RunMessageBox(textUtf8, captionUtf8, flags); }, DefaultMessageBoxAnswer(flags));
}

bool CDesktopBackend::ChooseFolder(HWND, const std::string& title, std::string& path) {
    std::string titleUtf8 = SjisToUtf8(title);
    CloseGtkBoxesOnEndSignal();
    // path goes through by reference for the chooser to fill.
    return CallOnGtk([&] { return RunGtkFolderChooser(titleUtf8, path); }, false);
}

bool CDesktopBackend::ChooseFile(HWND owner, const SFileChooserRequest& request, std::string& path) {
    CloseGtkBoxesOnEndSignal();
    // The request goes to the chooser unconverted, together with the owner window.
    return CallOnGtk([&] { return RunGtkFileChooser(owner, request, path); }, false);
}

bool CDesktopBackend::ActivateProgramWindow(const std::string& programNameUtf8) {
    return ActivateX11ProgramWindow(programNameUtf8);
}

std::unique_ptr<CBackend> CreateDesktopBackend() { return std::make_unique<CDesktopBackend>(); }
