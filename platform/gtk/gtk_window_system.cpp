// The desktop window system on GTK 3. Windows belong to the threads that create
// them; their GTK widgets live on the GTK thread (gtk_thread.h). Every change
// the window table asks of the host is posted to that thread and applied there
// from the window's current record, so no caller ever waits for GTK while it
// holds the table's lock; what callers ask back (pointer, client origin, screen
// size, menu-bar height) is kept current by the GTK thread. Each top-level window is
// a GtkWindow holding an overlay: a vertical box with the menu bar (while the
// window has one) above a drawing area that shows the logical picture scaled to
// its allocation, and, as an overlay child along the top edge, the menu bar of
// the separate menu-bar window used in full screen.
#include "platform/window_system.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/encoding.h"
#include "platform/gtk/gtk_input_method.h"
#include "platform/gtk/gtk_thread.h"

namespace {

// GDK key values to virtual keys, for the keys that are not letters or digits.
struct KeyMapping {
    guint keyval;
    int vk;
};
// Searched in order by VirtualKey. Several keyvals share a virtual key (semicolon and colon, plus
// and equal), so shifted and unshifted symbols of a key report the same one.
constexpr KeyMapping kKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK},     {GDK_KEY_Tab, VK_TAB},           {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},      {GDK_KEY_KP_Enter, VK_RETURN},   {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},      {GDK_KEY_Control_L, VK_CONTROL}, {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},         {GDK_KEY_Alt_R, VK_MENU},        {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},  {GDK_KEY_Escape, VK_ESCAPE},     {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_Page_Up, VK_PRIOR},      {GDK_KEY_Page_Down, VK_NEXT},    {GDK_KEY_End, VK_END},
    {GDK_KEY_Home, VK_HOME},          {GDK_KEY_Left, VK_LEFT},         {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},        {GDK_KEY_Down, VK_DOWN},         {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},      {GDK_KEY_Print, VK_SNAPSHOT},    {GDK_KEY_Super_L, VK_LWIN},
    {GDK_KEY_Super_R, VK_RWIN},       {GDK_KEY_Menu, VK_APPS},         {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},         {GDK_KEY_KP_Subtract, VK_SUBTRACT}, {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},   {GDK_KEY_Num_Lock, VK_NUMLOCK},  {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_semicolon, VK_OEM_1},    {GDK_KEY_colon, VK_OEM_1},       {GDK_KEY_plus, VK_OEM_PLUS},
    {GDK_KEY_equal, VK_OEM_PLUS},     {GDK_KEY_comma, VK_OEM_COMMA},   {GDK_KEY_less, VK_OEM_COMMA},
    {GDK_KEY_minus, VK_OEM_MINUS},    {GDK_KEY_underscore, VK_OEM_MINUS}, {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_greater, VK_OEM_PERIOD}, {GDK_KEY_slash, VK_OEM_2},       {GDK_KEY_question, VK_OEM_2},
    {GDK_KEY_grave, VK_OEM_3},        {GDK_KEY_at, VK_OEM_3},          {GDK_KEY_bracketleft, VK_OEM_4},
    {GDK_KEY_braceleft, VK_OEM_4},    {GDK_KEY_backslash, VK_OEM_5},   {GDK_KEY_bar, VK_OEM_5},
    {GDK_KEY_bracketright, VK_OEM_6}, {GDK_KEY_braceright, VK_OEM_6},  {GDK_KEY_apostrophe, VK_OEM_7},
    {GDK_KEY_quotedbl, VK_OEM_7},     {GDK_KEY_asciicircum, VK_OEM_7}, {GDK_KEY_Henkan, VK_CONVERT},
    {GDK_KEY_Muhenkan, VK_NONCONVERT}, {GDK_KEY_Kanji, VK_KANJI},      {GDK_KEY_Hiragana_Katakana, VK_KANA},
};

// Letters go through their upper case, so both 'q' (0x71) and 'Q' give 0x51. Function and keypad
// digit keys are offsets from the first of their range, and the table handles the rest. Zero means
// unknown, and _OnKey passes such keys on to GTK.
int VirtualKey(guint keyval) {
    guint upper = gdk_keyval_to_upper(keyval);
    if ((upper >= GDK_KEY_A && upper <= GDK_KEY_Z) || (upper >= GDK_KEY_0 && upper <= GDK_KEY_9))
        return static_cast<int>(upper);  // the virtual keys of letters and digits are their ASCII codes
    // F5 gives VK_F1 + 4, because both the GDK and the virtual-key ranges run contiguously from F1
    // to F24.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return VK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return VK_NUMPAD0 + static_cast<int>(keyval - GDK_KEY_KP_0);
    for (const auto& k : kKeys)
        if (k.keyval == keyval) return k.vk;
    return 0;
}

// "&X" marks an access key in a menu text; GTK writes "_X".
std::string MnemonicLabel(const std::string& sjis) {
    // Examples: "&File" gives "_File" and "A&&B" gives "A&B". "a_b" becomes "a__b", so GTK shows
    // the underscore literally. A trailing lone "&" becomes "_".
    std::string utf8 = SjisToUtf8(sjis), out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '_') {
            out += "__";
        } else if (c == '&') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else {
            out += c;
        }
    }
    return out;
}

// The host side of CWindowSystem. Each _Host hook posts its work to the GTK thread, mostly through
// _Later, so it is applied from the window's record as it stands then. Static signal handlers
// receive a window's Host as user data and forward events to the OnHost callbacks. Queries from
// other threads read atomics that those handlers keep current.
class CGtkWindowSystem : public CWindowSystem {
public:
    // Without a display the defaults stay (640x480, a 24-pixel menu bar), and _HostCreate refuses
    // every window. RunOnGtk waits, so the screen size and menu-bar height are known before the
    // constructor returns.
    CGtkWindowSystem() {
        m_HasDisplay = StartGtkThread();
        if (!m_HasDisplay) return;
        RunOnGtk([this] {
            _ReadMonitor();
            if (GdkScreen* screen = gdk_screen_get_default())
                g_signal_connect(screen, "size-changed", G_CALLBACK(_OnScreenSize), this);
            m_MenuBarHeight = _MeasureMenuBar();
        });
    }
    ~CGtkWindowSystem() override {
        _ReleaseInputMethod();
        // Runs after every change posted before, so nothing posted for this
        // system is left to run once it is gone.
        RunOnGtk([this] {
            if (GdkScreen* screen = gdk_screen_get_default())
                g_signal_handlers_disconnect_matched(screen, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
            // Widgets of every window still in the table are destroyed with their handlers
            // disconnected.
            _ForEachWindow([&](Window& w) {
                if (Host* h = _Host(w)) _DestroyWidgets(*h);
            });
        });
    }

    int GetScreenWidth() override { return m_ScreenWidth; }
    int GetScreenHeight() override { return m_ScreenHeight; }
    int GetMenuBarHeight() override { return m_MenuBarHeight; }
    // Fixed answers; nothing is asked of the display.
    std::vector<int> GetOfferedDepths() override { return {16, 24, 32}; }
    int GetDesktopDepth() override { return 32; }

protected:
    // Shared between the window record and every posted task that captures it, so it outlives the
    // record while such a task is pending. Its address is the user data of all its signal
    // handlers.
    struct Host {
        CGtkWindowSystem* self = nullptr;
        HWND hwnd = nullptr;
        // GTK objects, touched on the GTK thread only.
        GtkWidget* window = nullptr;   // top-level windows
        GtkWidget* overlay = nullptr;
        GtkWidget* box = nullptr;
        GtkWidget* area = nullptr;
        // For a menu-bar window, this is its bar inside the owner's overlay.
        GtkWidget* menuBar = nullptr;  // the menu bar shown in this window (either kind)
        // The menu the bar was built from. _UpdateMenuItems finds windows by it.
        HMENU menuOfBar = nullptr;
        // Command id to menu item, used to enable and disable items without a rebuild. With
        // duplicate ids the last item wins.
        std::map<UINT, GtkWidget*> items;
        // Scratch buffer for the scaled picture, reused by _OnDraw and resized to the allocation.
        std::vector<std::uint32_t> scaled;
        // The full-screen state as last applied on the GTK thread, read by handlers without the
        // table.
        bool fullScreen = false;
        // What other threads ask of the window, kept by the GTK thread: the
        // pointer over the drawing area and the area's size and screen origin.
        std::atomic<bool> pointerKnown{false};
        std::atomic<int> pointerX{0}, pointerY{0};
        std::atomic<int> areaWidth{0}, areaHeight{0};
        // Set once the area's origin and size were first read. Until then _HostPointer fails and
        // the origin is (0,0).
        std::atomic<bool> placed{false};
        std::atomic<int> originX{0}, originY{0};
    };

    bool _HostCreate(Window& w) override;
    void _HostDestroy(Window& w) override {
        // The record gives up its host at once, and the task's copy keeps it alive until its
        // widgets are gone on the GTK thread.
        std::shared_ptr<void> host = std::move(w.host);
        if (host) PostToGtk([this, host] { _DestroyWidgets(*static_cast<Host*>(host.get())); });
    }
    void _HostSetCaption(Window& w) override {
        // The caption is read when the task runs, so several quick changes end on the latest.
        _Later(w, [](Window& w, Host& h) {
            if (h.window) gtk_window_set_title(GTK_WINDOW(h.window), SjisToUtf8(w.caption).c_str());
        });
    }
    void _HostShow(Window& w, int command) override {
        _Later(w, [this, command](Window& w, Host&) { _Show(w, command); });
    }
    void _HostMove(Window& w) override {
        _Later(w, [this](Window& w, Host& h) {
            if (!h.window) return;
            // In full screen the position stays, but the area still takes its size from the
            // record.
            if (!h.fullScreen) gtk_window_move(GTK_WINDOW(h.window), w.rect.left, w.rect.top);
            _SizeArea(w);
        });
    }
    void _HostSetMenu(Window& w) override {
        _Later(w, [this](Window& w, Host&) { _BuildMenuBar(w); });
    }
    void _HostMenuChanged(HMENU menu) override {
        // Every window whose bar was built from this menu updates.
        PostToGtk([this, menu] { _UpdateMenuItems(menu); });
    }
    void _HostActivate(Window& w) override {
        _Later(w, [](Window&, Host& h) {
            if (h.window) gtk_window_present(GTK_WINDOW(h.window));
        });
    }
    void _HostSetFullScreen(Window& w) override {
        _Later(w, [this](Window& w, Host&) { _ApplyFullScreen(w); });
    }
    void _HostCursorVisible(bool visible) override {
        PostToGtk([this, visible] {
            m_CursorHidden = !visible;
            _ForEachWindow([&](Window& w) {
                if (Host* h = _Host(w)) _ApplyCursor(*h);
            });
        });
    }
    bool _HostPointer(Window& w, POINT& point) override;
    POINT _HostClientOrigin(Window& w) override;
    void _HostInvalidate(Window& w, const RECT& rect) override {
        // Only when the area shows the picture at its own size does the logical rectangle match
        // area pixels. A 640x480 picture in a 1280x960 area redraws everything.
        _Later(w, [rect](Window& w, Host& h) {
            if (!h.area) return;
            int aw = gtk_widget_get_allocated_width(h.area), ah = gtk_widget_get_allocated_height(h.area);
            if (aw == w.pictureWidth && ah == w.pictureHeight)
                gtk_widget_queue_draw_area(h.area, rect.left, rect.top, rect.right - rect.left,
                                           rect.bottom - rect.top);
            else
                gtk_widget_queue_draw(h.area);
        });
    }
    // The GTK thread delivers host events as they come.
    void _HostPump() override {}
    void _HostUnmaximize(Window& w) override {
        _Later(w, [](Window&, Host& h) {
            if (h.window) gtk_window_unmaximize(GTK_WINDOW(h.window));
        });
    }

private:
    // Null for a window without a host.
    static Host* _Host(Window& w) { return static_cast<Host*>(w.host.get()); }
    // Runs f on the GTK thread with the window's record (under the table's
    // lock) and its host, as long as both still exist then.
    template <class F>
    void _Later(Window& w, F f) {
        // The host is copied now so that the task can tell whether the record still has the same
        // one.
        std::shared_ptr<void> host = w.host;
        if (!host) return;
        PostToGtk([this, hwnd = w.handle, host, f] {
            With(hwnd, [&](Window& w) {
                // The handle is looked up again, so f sees current values. The comparison skips
                // tasks for a window that was destroyed, or whose host was replaced, in the
                // meantime.
                if (w.host == host) f(w, *static_cast<Host*>(host.get()));
            });
        });
    }
    void _ReadMonitor();
    int _MeasureMenuBar();
    void _CreateWidgets(Window& w, Host& h);
    void _DestroyWidgets(Host& h);
    void _Show(Window& w, int command);
    void _ApplyFullScreen(Window& w);
    void _BuildMenuBar(Window& w);
    void _UpdateMenuItems(HMENU menu);
    void _ApplyCursor(Host& h);
    void _SizeArea(Window& w);
    static void _NotePointer(Host& h, double x, double y);
    static void _NotePlace(Host& h);

    static void _OnScreenSize(GdkScreen*, gpointer data);
    static gboolean _OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
    static gboolean _OnKey(GtkWidget*, GdkEventKey* event, gpointer data);
    static gboolean _OnButton(GtkWidget*, GdkEventButton* event, gpointer data);
    static gboolean _OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data);
    static gboolean _OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data);
    static gboolean _OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data);
    static gboolean _OnFocus(GtkWidget*, GdkEventFocus* event, gpointer data);
    static gboolean _OnState(GtkWidget*, GdkEventWindowState* event, gpointer data);
    static gboolean _OnDelete(GtkWidget*, GdkEvent*, gpointer data);
    static gboolean _OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data);
    static void _OnAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data);
    static void _OnRealize(GtkWidget*, gpointer data);
    static void _OnMenuItem(GtkMenuItem* item, gpointer data);
    static gboolean _OnMenuBarRelease(GtkWidget* bar, GdkEventButton* event, gpointer data);

    POINT _ToLogical(Host& h, double x, double y);

    // Set once in the constructor.
    bool m_HasDisplay = false;
    bool m_CursorHidden = false;  // GTK thread
    // Atomic, because other threads read these while the GTK thread rewrites them on size-changed.
    std::atomic<int> m_ScreenWidth{640}, m_ScreenHeight{480};
    int m_MenuBarHeight = 24;  // measured once, before any window exists
};

void CGtkWindowSystem::_ReadMonitor() {
    // 640x480 stays when there is no display or no monitor.
    GdkRectangle r{0, 0, 640, 480};
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    // Without a primary monitor the first one is used.
    if (!monitor && display && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) gdk_monitor_get_geometry(monitor, &r);
    m_ScreenWidth = r.width;
    m_ScreenHeight = r.height;
}

void CGtkWindowSystem::_OnScreenSize(GdkScreen*, gpointer data) {
    static_cast<CGtkWindowSystem*>(data)->_ReadMonitor();
}

// A bar that is never shown, holding one item, gives the natural height a real bar asks for; 24
// stays if GTK reports none. The floating reference is sunk, so destroy and unref free it.
int CGtkWindowSystem::_MeasureMenuBar() {
    int height = 24;
    GtkWidget* bar = gtk_menu_bar_new();
    g_object_ref_sink(bar);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), gtk_menu_item_new_with_mnemonic("_X"));
    gtk_widget_show_all(bar);
    gint minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(bar, &minimum, &natural);
    if (natural > 0) height = natural;
    gtk_widget_destroy(bar);
    g_object_unref(bar);
    return height;
}

bool CGtkWindowSystem::_HostCreate(Window& w) {
    if (!m_HasDisplay) return false;
    auto h = std::make_shared<Host>();
    h->self = this;
    h->hwnd = w.handle;
    // The host is set before its widgets exist. Because PostToGtk keeps order, any hook posted
    // after this runs after _CreateWidgets.
    w.host = h;
    // Menu-bar windows live in their owner's overlay; their bar is made by SetMenu.
    if (w.menuBarWindow) return true;
    // The record joins the table after this call, so the widgets are made from
    // the host alone, with a copy of what they need.
    Window copy;
    // Only these fields are needed for the widgets; the copy's others keep their defaults.
    copy.caption = w.caption;
    copy.rect = w.rect;
    copy.style = w.style;
    copy.icon = w.icon;
    copy.menu = w.menu;
    copy.menuBarWindow = false;
    // mutable because _CreateWidgets takes a non-const Window.
    PostToGtk([this, h, copy]() mutable { _CreateWidgets(copy, *h); });
    return true;
}

void CGtkWindowSystem::_CreateWidgets(Window& w, Host& hr) {
    Host* h = &hr;
    h->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(h->window), SjisToUtf8(w.caption).c_str());
    h->overlay = gtk_overlay_new();
    h->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    h->area = gtk_drawing_area_new();
    gtk_widget_set_hexpand(h->area, TRUE);
    gtk_widget_set_vexpand(h->area, TRUE);
    // The area only gets these pointer events once it asks for them.
    gtk_widget_add_events(h->area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK);
    // Packed at the end, so a menu bar packed later at the start sits above it.
    gtk_box_pack_end(GTK_BOX(h->box), h->area, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(h->overlay), h->box);
    gtk_container_add(GTK_CONTAINER(h->window), h->overlay);
    // The initial position comes from the request; the size is set at the end by _SizeArea.
    gtk_window_move(GTK_WINDOW(h->window), w.rect.left, w.rect.top);
    // Resizable only with a maximize box.
    gtk_window_set_resizable(GTK_WINDOW(h->window), (w.style & WS_MAXIMIZEBOX) ? TRUE : FALSE);

    // Every handler gets the Host as user data, and _DestroyWidgets disconnects them by that same
    // data.
    g_signal_connect(h->area, "draw", G_CALLBACK(_OnDraw), h);
    g_signal_connect(h->area, "button-press-event", G_CALLBACK(_OnButton), h);
    g_signal_connect(h->area, "button-release-event", G_CALLBACK(_OnButton), h);
    g_signal_connect(h->area, "motion-notify-event", G_CALLBACK(_OnMotion), h);
    g_signal_connect(h->area, "scroll-event", G_CALLBACK(_OnScroll), h);
    g_signal_connect(h->area, "leave-notify-event", G_CALLBACK(_OnCrossing), h);
    g_signal_connect(h->area, "enter-notify-event", G_CALLBACK(_OnCrossing), h);
    g_signal_connect(h->area, "realize", G_CALLBACK(_OnRealize), h);
    g_signal_connect(h->area, "size-allocate", G_CALLBACK(_OnAllocate), h);
    g_signal_connect(h->window, "key-press-event", G_CALLBACK(_OnKey), h);
    g_signal_connect(h->window, "key-release-event", G_CALLBACK(_OnKey), h);
    g_signal_connect(h->window, "focus-in-event", G_CALLBACK(_OnFocus), h);
    g_signal_connect(h->window, "focus-out-event", G_CALLBACK(_OnFocus), h);
    g_signal_connect(h->window, "window-state-event", G_CALLBACK(_OnState), h);
    g_signal_connect(h->window, "delete-event", G_CALLBACK(_OnDelete), h);
    g_signal_connect(h->window, "configure-event", G_CALLBACK(_OnConfigure), h);

    int iconWidth = 0, iconHeight = 0;
    std::vector<std::uint32_t> icon;
    // Source pixels hold alpha, red, green and blue from the top byte down, and the pixbuf takes
    // them as R, G, B, A bytes. For example, 0x80FF0000 gives FF 00 00 80.
    if (w.icon && GetIconPixels(w.icon, iconWidth, iconHeight, icon)) {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, iconWidth, iconHeight);
        guchar* px = gdk_pixbuf_get_pixels(pixbuf);
        int stride = gdk_pixbuf_get_rowstride(pixbuf);
        for (int y = 0; y < iconHeight; ++y)
            for (int x = 0; x < iconWidth; ++x) {
                std::uint32_t p = icon[static_cast<std::size_t>(y * iconWidth + x)];
                guchar* o = px + y * stride + x * 4;
                o[0] = static_cast<guchar>(p >> 16);
                o[1] = static_cast<guchar>(p >> 8);
                o[2] = static_cast<guchar>(p);
                o[3] = static_cast<guchar>(p >> 24);
            }
        gtk_window_set_icon(GTK_WINDOW(h->window), pixbuf);
        // The window keeps its own reference to the icon, so this one is dropped.
        g_object_unref(pixbuf);
    }
    // Sized from the window's record as it stands now (it may have changed
    // since the request).
    With(h->hwnd, [&](Window& current) { _SizeArea(current); });
}

void CGtkWindowSystem::_DestroyWidgets(Host& h) {
    // Handlers go first so no signal during destruction reaches the Host. Destroying the top-level
    // takes all its children with it, and a menu-bar window only owns its bar in the owner's
    // overlay.
    if (h.window) {
        g_signal_handlers_disconnect_matched(h.window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &h);
        g_signal_handlers_disconnect_matched(h.area, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &h);
        gtk_widget_destroy(h.window);
        h.window = h.overlay = h.box = h.area = h.menuBar = nullptr;
    } else if (h.menuBar) {
        gtk_widget_destroy(h.menuBar);
        h.menuBar = nullptr;
    }
    // The items were children of the destroyed widgets.
    h.items.clear();
}

void CGtkWindowSystem::_SizeArea(Window& w) {
    Host* h = _Host(w);
    if (!h || !h->area) return;
    RECT client{0, 0, w.rect.right - w.rect.left, _ClientHeight(w)};
    // The request is at least 1x1, even for an empty client.
    gtk_widget_set_size_request(h->area, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    // Asking for 1x1 lets the window shrink to what its children request, the area plus any menu
    // bar. In full screen it keeps the screen's size.
    if (!h->fullScreen) gtk_window_resize(GTK_WINDOW(h->window), 1, 1);
}

void CGtkWindowSystem::_BuildMenuBar(Window& w) {
    Host* h = _Host(w);
    if (!h) return;
    // The bar is rebuilt from scratch each time.
    if (h->menuBar) {
        gtk_widget_destroy(h->menuBar);
        h->menuBar = nullptr;
        h->items.clear();
    }
    // The menu is recorded even when empty or unreadable, so later changes to it still find this
    // window.
    h->menuOfBar = w.menu;
    Menu menu;
    // A null menu or a failed read leaves the window without a bar.
    if (w.menu && GetMenuItems(w.menu, menu)) {
        h->menuBar = gtk_menu_bar_new();
        g_signal_connect(h->menuBar, "button-release-event", G_CALLBACK(_OnMenuBarRelease), h);
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            GtkWidget* item = gtk_menu_item_new_with_mnemonic(MnemonicLabel(menu.items[i].text).c_str());
            // The command id travels on the item and is read back in _OnMenuItem.
            g_object_set_data(G_OBJECT(item), "qv-command", GUINT_TO_POINTER(menu.items[i].id));
            g_signal_connect(item, "activate", G_CALLBACK(_OnMenuItem), h);
            // enabled runs parallel to items by index.
            gtk_widget_set_sensitive(item, menu.enabled[i] ? TRUE : FALSE);
            gtk_menu_shell_append(GTK_MENU_SHELL(h->menuBar), item);
            h->items[menu.items[i].id] = item;
        }
        // A menu-bar window's bar lies along the top of the owner's overlay, shown as its own
        // record says. If the owner has no overlay yet, the bar is made but not placed.
        if (w.menuBarWindow) {
            Window* owner = _Find(w.owner);
            Host* oh = owner ? _Host(*owner) : nullptr;
            if (oh && oh->overlay) {
                gtk_widget_set_valign(h->menuBar, GTK_ALIGN_START);
                gtk_widget_set_halign(h->menuBar, GTK_ALIGN_FILL);
                gtk_overlay_add_overlay(GTK_OVERLAY(oh->overlay), h->menuBar);
                gtk_widget_show_all(h->menuBar);
                gtk_widget_set_visible(h->menuBar, w.visible ? TRUE : FALSE);
            }
        } else if (h->box) {
            // Packed at the start, so it sits above the area packed at the end.
            gtk_box_pack_start(GTK_BOX(h->box), h->menuBar, FALSE, FALSE, 0);
            gtk_widget_show_all(h->menuBar);
        }
    }
    // The bar changes the client height, so the area is sized again; menu-bar windows have no
    // area.
    if (!w.menuBarWindow) _SizeArea(w);
}

void CGtkWindowSystem::_UpdateMenuItems(HMENU menu) {
    Menu items;
    // The menu is read once and applied to each window built from it. Ids not in a bar are
    // skipped.
    if (!GetMenuItems(menu, items)) return;
    _ForEachWindow([&](Window& w) {
        Host* h = _Host(w);
        if (!h || h->menuOfBar != menu) return;
        for (std::size_t i = 0; i < items.items.size(); ++i) {
            auto it = h->items.find(items.items[i].id);
            if (it != h->items.end()) gtk_widget_set_sensitive(it->second, items.enabled[i] ? TRUE : FALSE);
        }
    });
}

void CGtkWindowSystem::_Show(Window& w, int command) {
    Host* h = _Host(w);
    if (!h) return;
    if (w.menuBarWindow) {
        // For a menu-bar window, any command but SW_HIDE shows its bar.
        if (h->menuBar) gtk_widget_set_visible(h->menuBar, command != SW_HIDE ? TRUE : FALSE);
        return;
    }
    if (!h->window) return;
    switch (command) {
        case SW_HIDE: gtk_widget_hide(h->window); break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED: gtk_window_iconify(GTK_WINDOW(h->window)); break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            // show_all also shows children, and deiconify restores a minimized window.
            gtk_widget_show_all(h->window);
            gtk_window_deiconify(GTK_WINDOW(h->window));
            break;
        default: gtk_widget_show_all(h->window); break;
    }
    // Menu-bar overlays stay as their own windows say.
    _ForEachWindow([&](Window& other) {
        Host* oh = _Host(other);
        if (other.menuBarWindow && other.owner == w.handle && oh && oh->menuBar)
            gtk_widget_set_visible(oh->menuBar, other.visible ? TRUE : FALSE);
    });
}

void CGtkWindowSystem::_ApplyFullScreen(Window& w) {
    Host* h = _Host(w);
    if (!h || !h->window) return;
    // Stored first, so _SizeArea and the configure handler see the new mode.
    h->fullScreen = w.fullScreen;
    if (w.fullScreen) {
        // Made resizable while full screen, and set back from the style when leaving.
        gtk_window_set_resizable(GTK_WINDOW(h->window), TRUE);
        gtk_window_fullscreen(GTK_WINDOW(h->window));
        // Without a window manager the request above changes nothing on the
        // screen: cover it ourselves (a manager does the same again).
        gtk_window_move(GTK_WINDOW(h->window), 0, 0);
        gtk_window_resize(GTK_WINDOW(h->window), GetScreenWidth(), GetScreenHeight());
    } else {
        // Leaving restores resizability from the style and the size from the record.
        gtk_window_unfullscreen(GTK_WINDOW(h->window));
        gtk_window_set_resizable(GTK_WINDOW(h->window), (w.style & WS_MAXIMIZEBOX) ? TRUE : FALSE);
        _SizeArea(w);
    }
    // The scale changes, so the whole area is drawn again.
    gtk_widget_queue_draw(h->area);
}

void CGtkWindowSystem::_ApplyCursor(Host& h) {
    // There is no GdkWindow before realize; _OnRealize applies the cursor then.
    if (!h.area || !gtk_widget_get_realized(h.area)) return;
    GdkWindow* gw = gtk_widget_get_window(h.area);
    if (!m_CursorHidden) {
        gdk_window_set_cursor(gw, nullptr);
        return;
    }
    // A blank cursor is made for each apply, and the window keeps its own reference.
    GdkCursor* blank = gdk_cursor_new_for_display(gdk_window_get_display(gw), GDK_BLANK_CURSOR);
    gdk_window_set_cursor(gw, blank);
    g_object_unref(blank);
}

// Area coordinates map to the logical client through the current allocation and the record's
// client size. A window no longer in the table gives (0,0).
POINT CGtkWindowSystem::_ToLogical(Host& h, double x, double y) {
    POINT p{0, 0};
    With(h.hwnd, [&](Window& w) {
        int aw = gtk_widget_get_allocated_width(h.area), ah = gtk_widget_get_allocated_height(h.area);
        p = HostToLogical(static_cast<int>(x), static_cast<int>(y), aw, ah, w.rect.right - w.rect.left,
                          _ClientHeight(w));
    });
    return p;
}

void CGtkWindowSystem::_NotePointer(Host& h, double x, double y) {
    // Coordinates are truncated to int.
    h.pointerX = static_cast<int>(x);
    h.pointerY = static_cast<int>(y);
    h.pointerKnown = true;
}

void CGtkWindowSystem::_NotePlace(Host& h) {
    // Before realize nothing is read, and placed stays false.
    if (!h.area || !gtk_widget_get_realized(h.area)) return;
    gint x = 0, y = 0;
    // The origin is in root-window coordinates.
    gdk_window_get_origin(gtk_widget_get_window(h.area), &x, &y);
    h.originX = x;
    h.originY = y;
    h.areaWidth = gtk_widget_get_allocated_width(h.area);
    h.areaHeight = gtk_widget_get_allocated_height(h.area);
    h.placed = true;
}

// Runs on the caller's thread and reads only atomics, never GTK. The pointer is its last position
// seen over the area.
bool CGtkWindowSystem::_HostPointer(Window& w, POINT& point) {
    Host* h = _Host(w);
    if (!h || !h->placed || !h->pointerKnown) return false;
    point = HostToLogical(h->pointerX, h->pointerY, h->areaWidth, h->areaHeight, w.rect.right - w.rect.left,
                          _ClientHeight(w));
    return true;
}

POINT CGtkWindowSystem::_HostClientOrigin(Window& w) {
    Host* h = _Host(w);
    // A full-screen window's client starts at (0,0).
    if (w.fullScreen || !h || !h->placed) return POINT{0, 0};
    return POINT{h->originX, h->originY};
}

gboolean CGtkWindowSystem::_OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    Host* h = static_cast<Host*>(data);
    int aw = gtk_widget_get_allocated_width(widget), ah = gtk_widget_get_allocated_height(widget);
    bool drawn = false;
    h->self->With(h->hwnd, [&](Window& w) {
        // An empty picture or a zero allocation leaves drawn false, and the area is painted black.
        if (w.picture.empty() || aw <= 0 || ah <= 0) return;
        unsigned char* pixels = nullptr;
        int width = w.pictureWidth, height = w.pictureHeight;
        // At equal sizes the record's pixels are drawn directly. Otherwise they are scaled into
        // the host's buffer.
        if (aw == width && ah == height) {
            pixels = reinterpret_cast<unsigned char*>(w.picture.data());
        } else {
            h->scaled.resize(static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah));
            ScalePicture(w.picture.data(), width, height, h->scaled.data(), aw, ah);
            pixels = reinterpret_cast<unsigned char*>(h->scaled.data());
            width = aw;
            height = ah;
        }
        // RGB24 with a stride of width*4 takes each 32-bit pixel and ignores its top byte. The
        // surface borrows the pixels and is destroyed before With returns.
        cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, width, height, width * 4);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(s);
        drawn = true;
    });
    if (!drawn) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    // TRUE: the draw is fully handled here.
    return TRUE;
}

gboolean CGtkWindowSystem::_OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    Host* h = static_cast<Host*>(data);
    // The input method sees the key first.
    if (FilterKeyThroughInputMethod(*h->self, h->hwnd, event)) {
        // The input method took the key: the engine sees VK_PROCESSKEY.
        h->self->OnHostKey(h->hwnd, VK_PROCESSKEY, event->type == GDK_KEY_PRESS, 0, false);
        return TRUE;
    }
    int vk = VirtualKey(event->keyval);
    // Unknown keys go on to GTK untouched.
    if (!vk) return FALSE;
    bool down = event->type == GDK_KEY_PRESS;
    bool alt = (event->state & GDK_MOD1_MASK) != 0;
    // A character comes only with a press. Control characters other than CR, BS, tab and escape
    // are dropped, and Enter from either key carries '\r'.
    gunichar c = down ? gdk_keyval_to_unicode(event->keyval) : 0;
    if (c < 0x20 && c != '\r' && c != '\b' && c != '\t' && c != 0x1B) c = 0;
    if (vk == VK_RETURN && down) c = '\r';
    h->self->OnHostKey(h->hwnd, vk, down, static_cast<char32_t>(c), alt);
    // The menu's access keys and F10 go on to GTK, as the system menu handling would.
    return FALSE;
}

gboolean CGtkWindowSystem::_OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
    Host* h = static_cast<Host*>(data);
    _NotePointer(*h, event->x, event->y);
    // Double and triple clicks come as extra events after the presses; ignoring them reports each
    // click once. The pointer is still noted.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return TRUE;  // no double clicks
    h->self->OnHostButton(h->hwnd, static_cast<int>(event->button), event->type == GDK_BUTTON_PRESS,
                          h->self->_ToLogical(*h, event->x, event->y));
    return TRUE;
}

gboolean CGtkWindowSystem::_OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    Host* h = static_cast<Host*>(data);
    _NotePointer(*h, event->x, event->y);
    h->self->OnHostMotion(h->hwnd, h->self->_ToLogical(*h, event->x, event->y));
    return TRUE;
}

gboolean CGtkWindowSystem::_OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    Host* h = static_cast<Host*>(data);
    int notches = 0;
    // Only up and down count, one notch each with up positive. Other directions send nothing.
    if (event->direction == GDK_SCROLL_UP) notches = 1;
    if (event->direction == GDK_SCROLL_DOWN) notches = -1;
    if (notches) h->self->OnHostWheel(h->hwnd, notches, h->self->_ToLogical(*h, event->x, event->y));
    return TRUE;
}

gboolean CGtkWindowSystem::_OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    Host* h = static_cast<Host*>(data);
    _NotePointer(*h, event->x, event->y);
    // Only normal crossings count as leaving; grab changes do not.
    if (event->type == GDK_LEAVE_NOTIFY && event->mode == GDK_CROSSING_NORMAL) h->self->OnHostLeave(h->hwnd);
    return FALSE;
}

gboolean CGtkWindowSystem::_OnFocus(GtkWidget*, GdkEventFocus* event, gpointer data) {
    Host* h = static_cast<Host*>(data);
    bool toOther = true;
    // Losing focus to a visible modal window of this program is not losing it to another program.
    if (!event->in) {
        // A modal dialog of this program (a message box) is not another program.
        GList* all = gtk_window_list_toplevels();
        for (GList* l = all; l; l = l->next) {
            GtkWindow* win = GTK_WINDOW(l->data);
            if (GTK_WIDGET(win) != h->window && gtk_widget_get_visible(GTK_WIDGET(win)) && gtk_window_get_modal(win))
                toOther = false;
        }
        g_list_free(all);
    }
    // The input method follows focus before the engine hears of it.
    SetInputMethodFocus(*h->self, h->hwnd, event->in != 0);
    h->self->OnHostFocus(h->hwnd, event->in != 0, toOther);
    return FALSE;
}

gboolean CGtkWindowSystem::_OnState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    Host* h = static_cast<Host*>(data);
    // Iconify is reported both ways, maximize only when it starts.
    if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)
        h->self->OnHostIconified(h->hwnd, (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) && (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED))
        h->self->OnHostMaximized(h->hwnd);
    return FALSE;
}

gboolean CGtkWindowSystem::_OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    Host* h = static_cast<Host*>(data);
    h->self->OnHostClose(h->hwnd);
    return TRUE;  // the window stays; the program decides
}

gboolean CGtkWindowSystem::_OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
    Host* h = static_cast<Host*>(data);
    _NotePlace(*h);
    // Moves in full screen are not reported, but the place is still noted.
    if (h->fullScreen) return FALSE;
    gint x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    h->self->OnHostMoved(h->hwnd, x, y);
    return FALSE;
}

void CGtkWindowSystem::_OnRealize(GtkWidget*, gpointer data) {
    Host* h = static_cast<Host*>(data);
    h->self->_ApplyCursor(*h);
    _NotePlace(*h);
    // Where the pointer is before it first moves.
    GdkWindow* gw = gtk_widget_get_window(h->area);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gw));
    if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr) {
        double x = 0, y = 0;
        gdk_window_get_device_position_double(gw, pointer, &x, &y, nullptr);
        _NotePointer(*h, x, y);
    }
}

void CGtkWindowSystem::_OnAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
    _NotePlace(*static_cast<Host*>(data));
}

void CGtkWindowSystem::_OnMenuItem(GtkMenuItem* item, gpointer data) {
    Host* h = static_cast<Host*>(data);
    // The id was attached by _BuildMenuBar.
    UINT id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "qv-command"));
    h->self->OnHostMenuCommand(h->hwnd, id);
}

// GTK's menu shell takes a release that comes within half a second of its press
// for the end of a click that opens a menu, and only highlights the item. The
// bar's items here are commands without menus, as on a Windows menu bar, so a
// release over the item that the press selected runs its command at once.
gboolean CGtkWindowSystem::_OnMenuBarRelease(GtkWidget* bar, GdkEventButton* event, gpointer) {
    GtkMenuShell* shell = GTK_MENU_SHELL(bar);
    GtkWidget* item = gtk_menu_shell_get_selected_item(shell);
    // Selected, enabled items without a submenu only; anything else keeps GTK's handling.
    if (!item || gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) || !gtk_widget_is_sensitive(item)) return FALSE;
    GtkAllocation r;
    gtk_widget_get_allocation(item, &r);
    gint ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(item), &ox, &oy);
    // The release's root coordinates become coordinates in the item's window, to compare with its
    // allocation.
    const double x = event->x_root - ox, y = event->y_root - oy;
    if (x < r.x || x >= r.x + r.width || y < r.y || y >= r.y + r.height) return FALSE;
    // The shell is deactivated before the command runs, so the bar is left unselected.
    gtk_menu_shell_deactivate(shell);
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    return TRUE;
}

}  // namespace

// Each call makes a new system, which starts the GTK thread on first use.
std::unique_ptr<CWindowSystem> CreateDesktopWindowSystem() { return std::make_unique<CGtkWindowSystem>(); }
