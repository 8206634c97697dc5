#include "platform/gtk/x11_programs.h"

#include <unistd.h>

#include <mutex>
#include <string_view>
#include <vector>

// After the project's headers: Xlib defines plain names (None, Bool) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr std::string_view kExe = ".exe";
constexpr std::string_view kDeleted = " (deleted)";
constexpr long kIconicState = 3;  // WM_STATE of a minimised window
constexpr long kSourcePager = 2;  // _NET_ACTIVE_WINDOW asked on the user's behalf

// Errors on our own connection (a window that vanished while the tree was
// walked, a focus refused) are expected and ignored; others go to whichever
// handler was installed before, so a toolkit in the same process keeps its own.
std::mutex g_HandlerLock;
Display* g_Quiet = nullptr;
XErrorHandler g_Previous = nullptr;

int QuietHandler(Display* d, XErrorEvent* e) {
    if (d == g_Quiet) return 0;
    return g_Previous ? g_Previous(d, e) : 0;
}

class CQuietErrors {
public:
    explicit CQuietErrors(Display* d) : m_Lock(g_HandlerLock) {
        g_Quiet = d;
        g_Previous = XSetErrorHandler(QuietHandler);
    }
    ~CQuietErrors() {
        XSetErrorHandler(g_Previous);
        g_Quiet = nullptr;
        g_Previous = nullptr;
    }

private:
    std::lock_guard<std::mutex> m_Lock;
};

std::string_view Stem(std::string_view name) {
    if (name.size() > kExe.size() && name.substr(name.size() - kExe.size()) == kExe)
        name.remove_suffix(kExe.size());
    return name;
}

// The first 32-bit item of a window's property, or -1 when it has none.
long CardinalProperty(Display* d, Window w, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(d, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 1)
        value = static_cast<long>(reinterpret_cast<unsigned long*>(data)[0]);
    if (data) XFree(data);
    return value;
}

std::string ExecutableOf(long pid) {
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::vector<char> buffer(4096);
    ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    return ExecutableFileName(std::string(buffer.data(), static_cast<std::size_t>(length)));
}

std::vector<Window> Children(Display* d, Window w) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &children, &count) && children) out.assign(children, children + count);
    if (children) XFree(children);
    return out;
}

struct SAtoms {
    Atom pid, state, active;
};

// Whether w is a window of another process running the program, shown or minimised.
bool IsProgramWindow(Display* d, Window w, const SAtoms& atoms, const std::string& programName) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes) || attributes.override_redirect) return false;
    if (attributes.map_state != IsViewable && CardinalProperty(d, w, atoms.state) != kIconicState) return false;
    const long pid = CardinalProperty(d, w, atoms.pid);
    if (pid <= 0 || pid == static_cast<long>(getpid())) return false;
    return SameProgramName(ExecutableOf(pid), programName);
}

void Activate(Display* d, Window top, Window client, const SAtoms& atoms) {
    const Window root = DefaultRootWindow(d);
    XMapWindow(d, client);
    // A window manager decides about activation itself: ask it.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = atoms.active;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Without one, raising and focusing are ours to do.
    XRaiseWindow(d, top);
    XSync(d, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, client, &attributes) && attributes.map_state == IsViewable)
        XSetInputFocus(d, client, RevertToParent, CurrentTime);
    XSync(d, False);
}

}  // namespace

std::string ExecutableFileName(const std::string& linkTarget) {
    std::string_view path = linkTarget;
    if (path.size() > kDeleted.size() && path.substr(path.size() - kDeleted.size()) == kDeleted)
        path.remove_suffix(kDeleted.size());
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool SameProgramName(const std::string& executable, const std::string& wanted) {
    if (executable.empty() || wanted.empty()) return false;
    return executable == wanted || Stem(executable) == Stem(wanted);
}

bool ActivateX11ProgramWindow(const std::string& programName) {
    if (programName.empty()) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    bool found = false;
    {
        CQuietErrors quiet(d);
        const SAtoms atoms{XInternAtom(d, "_NET_WM_PID", False), XInternAtom(d, "WM_STATE", False),
                           XInternAtom(d, "_NET_ACTIVE_WINDOW", False)};
        // The root's children are the programs' windows, or, under a window
        // manager that reparents, its frames with the programs' windows inside.
        for (Window top : Children(d, DefaultRootWindow(d))) {
            std::vector<Window> candidates{top};
            if (!IsProgramWindow(d, top, atoms, programName)) candidates = Children(d, top);
            for (Window w : candidates) {
                if (!IsProgramWindow(d, w, atoms, programName)) continue;
                Activate(d, top, w, atoms);
                found = true;
                break;
            }
            if (found) break;
        }
        XSync(d, False);
    }
    XCloseDisplay(d);
    return found;
}
