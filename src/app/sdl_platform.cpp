/*
 * Runs the program's window on SDL 2: opens video on a visible driver, turns SDL events into
 * window messages, and copies the picture in image_ to the window. Events pass through convert
 * into queue_, from which peek_message and get_message serve the program; dirty_ records that the
 * window needs painting again. The message box and the file chooser are drawn into that same
 * picture and run their own event loop in run_modal, which puts the picture back afterwards. Video
 * must be open before an SdlPlatform is made, since its destructor shuts SDL down.
 */
#include "app/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/file_chooser_view.h"
#include "app/message_box_view.h"
#include "app/window_layout.h"
#include "core/scene.h"

namespace {

// The Windows-style virtual-key code of an SDL key, 0 for keys not passed on.
uint32_t virtual_key(SDL_Keycode key) {
    // SDL letter codes are lower-case ASCII and virtual-key codes upper-case, so the offset from
    // 'a' is carried over: SDLK_c gives 'C'. Shift plays no part, as the key symbol does not
    // change with it.
    if (key >= SDLK_a && key <= SDLK_z) return uint32_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return uint32_t('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + uint32_t(key - SDLK_F1);
    switch (key) {
    case SDLK_SPACE:
        return kVkSpace;
    case SDLK_TAB:
        return kVkTab;
    case SDLK_ESCAPE:
        return kVkEscape;
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kVkReturn;
    case SDLK_HOME:
        return kVkHome;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return kVkUp;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_KP_PLUS:
        return kVkAdd;
    case SDLK_KP_MINUS:
        return kVkSubtract;
    default:
        // convert drops a key whose code is 0.
        return 0;
    }
}

// The picture image_ and the message queue queue_ are inherited; this class adds the SDL window
// and the flags that defer painting and error reports.
class SdlPlatform : public WindowPlatform {
  public:
    SdlPlatform(int screen_width, int screen_height)
        : screen_width_(screen_width), screen_height_(screen_height) {}
    ~SdlPlatform() override;

    void screen_size(int& width, int& height) override;
    bool create_window(const char* title, int client_width, int client_height) override;
    bool peek_message() override;
    WindowMessage get_message() override;
    void message_box(const char* text, bool error_icon) override;
    void pause() override;

  protected:
    std::optional<std::string> ask_for_file(std::span<const FileFilter> filters) override;
    // Only marks the picture, so several changes before the next message call cost one copy to the
    // window.
    void picture_changed() override { dirty_ = true; }

  private:
    // Runs a box drawn over the window until `handle` returns false for an
    // event; `draw` paints it over the picture underneath before each wait.
    void run_modal(const std::function<void(WindowImage&)>& draw,
                   const std::function<bool(const SDL_Event&)>& handle);
    void flush();
    void take_events();
    bool convert(const SDL_Event& event, WindowMessage& message);
    void handle_chooser_event(const SDL_Event& event, FileChooser& chooser,
                              const ChooserLayout& layout);

    int screen_width_;
    int screen_height_;
    SDL_Window* window_ = nullptr;
    bool dirty_ = true;
    bool resize_failed_ = false; // a resized window's picture could not be had
};

SdlPlatform::~SdlPlatform() {
    // The window has to go before SDL_Quit closes the video system it belongs to.
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlPlatform::screen_size(int& width, int& height) {
    width = screen_width_;
    height = screen_height_;
    SDL_DisplayMode mode;
    // One zero is enough to replace both sides, so 1280 x 0 also gives the desktop's size. If the
    // desktop cannot be queried, the requested values stay as they are, zeros included.
    if ((width == 0 || height == 0) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

bool SdlPlatform::create_window(const char* title, int client_width, int client_height) {
    window_ = SDL_CreateWindow(title, 0, 0, client_width, client_height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "lumenora: %s\n", SDL_GetError());
        return false;
    }
    // the smallest and largest sizes the layout is derived for; a window
    // started smaller than the smallest keeps its start size as its smallest
    SDL_SetWindowMinimumSize(window_, std::min(client_width, kMinWindowScreenWidth),
                             std::min(client_height, kMinWindowScreenHeight + kStripHeight));
    SDL_SetWindowMaximumSize(window_, kMaxScreenSide, kMaxScreenSide + kStripHeight);
    if (!image_.resize(client_width, client_height)) {
        message_box(kMemoryFailMessage, true);
        return false;
    }
    // Typed text is wanted only by the file chooser, which switches it on for itself.
    SDL_StopTextInput();
    flush();
    return true;
}

void SdlPlatform::flush() {
    dirty_ = false;
    if (!window_) return;
    // the window surface can change when the window does, so both surfaces
    // are taken anew each time
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    // The surface borrows the pixels of image_ without copying them, so freeing it later leaves
    // them alone. A row is width * 4 bytes, so 640 pixels need a pitch of 2560.
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(image_.pixels(), image_.width(), image_.height(), 32,
                                           image_.width() * 4, SDL_PIXELFORMAT_RGB888);
    // The blit converts to the window's own pixel format; the window is updated only when the copy
    // worked.
    if (target && picture && SDL_BlitSurface(picture, nullptr, target, nullptr) == 0)
        SDL_UpdateWindowSurface(window_);
    if (picture) SDL_FreeSurface(picture);
}

// Returns true when the message is to be passed on. It also acts by itself: window events can set
// dirty_ and resize image_ even when it returns false, so the modal loops must send window events
// through here too.
bool SdlPlatform::convert(const SDL_Event& event, WindowMessage& message) {
    switch (event.type) {
    case SDL_KEYDOWN:
        message.kind = MessageKind::kKeyDown;
        message.key = virtual_key(event.key.keysym.sym);
        message.control = (event.key.keysym.mod & KMOD_CTRL) != 0;
        return message.key != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
            message.kind = down ? MessageKind::kLeftDown : MessageKind::kLeftUp;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            message.kind = down ? MessageKind::kRightDown : MessageKind::kRightUp;
        } else {
            return false;
        }
        message.position = pack_mouse(event.button.x, event.button.y);
        return true;
    }
    case SDL_MOUSEMOTION:
        message.kind = MessageKind::kMouseMove;
        message.position = pack_mouse(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEWHEEL:
        message.kind = MessageKind::kWheel;
        // A flipped wheel reports its steps with the opposite sign, so negating them keeps
        // positive as away from the user.
        message.wheel_steps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        // A purely sideways scroll has y of 0 and is dropped.
        return message.wheel_steps != 0;
    case SDL_QUIT:
        message.kind = MessageKind::kDestroy;
        return true;
    case SDL_DROPFILE: {
        // SDL hands over the name, which must be freed here
        const bool named = event.drop.file != nullptr;
        message.kind = MessageKind::kDropFile;
        // The name is copied into the message before SDL's buffer is freed.
        if (named) message.path = event.drop.file;
        SDL_free(event.drop.file);
        return named;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
        if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
        // the picture takes the window's size at once; the program lays
        // itself out anew when it gets the message. Without the memory for
        // the new picture the program keeps its layout and says so.
        dirty_ = true;
        if (!image_.resize_keeping(event.window.data1, event.window.data2)) {
            // Only noted here, because convert may be running inside an open box; peek_message
            // shows the error later.
            resize_failed_ = true;
            return false;
        }
        message.kind = MessageKind::kResize;
        message.width = event.window.data1;
        message.height = event.window.data2;
        return true;
    default:
        return false;
    }
}

void SdlPlatform::take_events() {
    SDL_Event event;
    // Takes what is waiting and returns without blocking.
    while (SDL_PollEvent(&event)) {
        WindowMessage message;
        if (convert(event, message)) queue_.push_back(message);
    }
}

bool SdlPlatform::peek_message() {
    if (resize_failed_) {
        // Cleared before the box opens: the box handles events itself, and a resize that fails
        // meanwhile must be able to set the flag again.
        resize_failed_ = false;
        message_box(kMemoryFailMessage, true);
    }
    if (dirty_) flush();
    take_events();
    return !queue_.empty();
}

WindowMessage SdlPlatform::get_message() {
    while (queue_.empty()) {
        // Paints before blocking, or a changed picture would stay unseen until the next event.
        if (dirty_) flush();
        SDL_Event event;
        // A failed wait returns a default message at once instead of looping on the error.
        if (!SDL_WaitEvent(&event)) return WindowMessage{};
        WindowMessage message;
        if (convert(event, message)) queue_.push_back(message);
    }
    const WindowMessage message = queue_.front();
    queue_.pop_front();
    return message;
}

void SdlPlatform::message_box(const char* text, bool error_icon) {
    if (!window_) {
        std::fprintf(stderr, "%s\n", text);
        return;
    }
    // Filled by draw and read by handle. run_modal draws before each wait, so clicks are tested
    // against the box as it is shown, also after a resize.
    MessageBoxLayout layout;
    const auto draw = [&](WindowImage& image) {
        layout = layout_message_box(image.width(), image.height(), text);
        draw_message_box(layout, error_icon, image);
    };
    const auto handle = [&](const SDL_Event& event) {
        WindowMessage message;
        // Events that make no message leave the box open. Of those that do, only the two kinds
        // queued below outlive the box; clicks and keys are used up by it.
        if (!convert(event, message)) return true;
        // closing the window closes the box and then ends the program; a
        // resize is laid out once the box is gone
        if (message.kind == MessageKind::kDestroy || message.kind == MessageKind::kResize)
            queue_.push_back(message);
        return !closes_message_box(layout, message);
    };
    run_modal(draw, handle);
}

void SdlPlatform::run_modal(const std::function<void(WindowImage&)>& draw,
                            const std::function<bool(const SDL_Event&)>& handle) {
    // A full copy, as the box is painted straight into image_.
    WindowImage underneath = image_;
    for (bool open = true; open;) {
        // Starting from the clean picture each time keeps traces of the previous drawing, such as
        // an old list position, from showing through.
        image_ = underneath;
        draw(image_);
        flush();
        SDL_Event event;
        // A failed wait closes the box as if it had been dismissed.
        if (!SDL_WaitEvent(&event)) break;
        // handle may change the size of image_ through convert. The size is matched below even for
        // the event that closes the box, so the restored picture fits the window.
        open = handle(event);
        // a resize during the box: the picture underneath takes the new size
        underneath.resize_keeping(image_.width(), image_.height());
    }
    image_ = underneath;
    flush();
}

void SdlPlatform::pause() {
    // Gives up the processor for at least 3 milliseconds.
    SDL_Delay(3);
}

// Maps raw SDL events straight to chooser calls. Only window events go through convert, since
// typed text, paging and double clicks are read from the SDL event itself.
void SdlPlatform::handle_chooser_event(const SDL_Event& event, FileChooser& chooser,
                                       const ChooserLayout& layout) {
    switch (event.type) {
    case SDL_QUIT:
        // closing the window cancels the chooser and then ends the program
        queue_.push_back(WindowMessage{MessageKind::kDestroy, 0, 0, 0, 0, 0, 0, false, {}});
        chooser.cancel();
        break;
    case SDL_TEXTINPUT:
        chooser.type(event.text.text);
        break;
    case SDL_WINDOWEVENT: {
        // a resize is laid out once the chooser is gone
        WindowMessage resize;
        // convert resizes image_ at once; the queued message lets the program redo its own layout
        // later.
        if (convert(event, resize)) queue_.push_back(resize);
        break;
    }
    case SDL_MOUSEWHEEL:
        // One notch away from the user has y = 1 and scrolls by -3.
        chooser.scroll(-3 * event.wheel.y);
        break;
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
            chooser.cancel();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            chooser.activate();
            break;
        case SDLK_BACKSPACE:
            chooser.erase();
            break;
        case SDLK_UP:
            chooser.move_selection(-1);
            break;
        case SDLK_DOWN:
            chooser.move_selection(1);
            break;
        case SDLK_PAGEUP:
            // A page is the number of rows in the layout last drawn, so it follows the window's
            // size.
            chooser.move_selection(-layout.list_rows);
            break;
        case SDLK_PAGEDOWN:
            chooser.move_selection(layout.list_rows);
            break;
        case SDLK_HOME:
            // A step as long as the whole list reaches past the first entry from any selection, so
            // this needs move_selection to stop at the ends. End does the same the other way.
            chooser.move_selection(-int(chooser.entries().size()));
            break;
        case SDLK_END:
            chooser.move_selection(int(chooser.entries().size()));
            break;
        case SDLK_TAB:
            chooser.next_filter();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        const ChooserHit hit = hit_file_chooser(layout, chooser, event.button.x, event.button.y);
        switch (hit.part) {
        case ChooserPart::kEntry:
            // move_selection takes a distance, not an index: with entry 2 selected, a click on
            // entry 5 moves by 3.
            chooser.move_selection(hit.entry - chooser.selected());
            // SDL counts quick repeated clicks, so the first selects the entry and the second
            // activates it.
            if (event.button.clicks >= 2) chooser.activate();
            break;
        case ChooserPart::kFilter:
            chooser.next_filter();
            break;
        case ChooserPart::kOpen:
            chooser.activate();
            break;
        case ChooserPart::kCancel:
            chooser.cancel();
            break;
        case ChooserPart::kNothing:
            break;
        }
        break;
    }
    default:
        break;
    }
}

std::optional<std::string> SdlPlatform::ask_for_file(std::span<const FileFilter> filters) {
    // Without a window there is nowhere to draw the chooser, and the caller gets the same result
    // as after a cancel.
    if (!window_) return std::nullopt;
    std::error_code error;
    // The error_code form does not throw; if the current directory cannot be read, the chooser is
    // given an empty path.
    FileChooser chooser(filters, std::filesystem::current_path(error));
    ChooserLayout layout;
    const auto draw = [&](WindowImage& image) {
        layout = layout_file_chooser(image.width(), image.height());
        // The row count follows each new layout, so the chooser learns of a resize before it is
        // drawn.
        chooser.set_visible_rows(layout.list_rows);
        draw_file_chooser(chooser, layout, image);
    };
    const auto handle = [&](const SDL_Event& event) {
        handle_chooser_event(event, chooser, layout);
        // This kOpen is the outcome of a chooser still undecided, not the Open button of
        // ChooserPart. Any other outcome ends run_modal.
        return chooser.outcome() == ChooserOutcome::kOpen;
    };
    // SDL sends SDL_TEXTINPUT events only between these two calls, and the chooser gets its typed
    // characters from them.
    SDL_StartTextInput();
    run_modal(draw, handle);
    SDL_StopTextInput();
    // Covers a cancel, and also a wait that failed while the chooser was still undecided.
    if (chooser.outcome() != ChooserOutcome::kChosen) return std::nullopt;
    return chooser.chosen_path();
}

// The video drivers that put a window on a screen someone looks at, each with
// the variable that names its display. SDL's offscreen and dummy drivers
// would run the program invisibly.
struct VideoDriver {
    const char* name;
    const char* display_variable;
};
constexpr VideoDriver kRealVideoDrivers[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};

bool real_video_driver(const char* name) {
    for (const VideoDriver& driver : kRealVideoDrivers)
        if (name && SDL_strcasecmp(name, driver.name) == 0) return true;
    return false;
}

// The real drivers worth trying: the one SDL_VIDEODRIVER names if it is real,
// then each whose display is named.
std::vector<const char*> video_drivers_to_try() {
    std::vector<const char*> drivers;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The requested driver goes first and needs no display variable. It may be listed again below:
    // with "wayland" requested and both displays named, the order is wayland, x11, wayland.
    if (real_video_driver(asked)) drivers.push_back(asked);
    for (const VideoDriver& driver : kRealVideoDrivers) {
        const char* display = SDL_getenv(driver.display_variable);
        // A display variable set to nothing counts as unset.
        if (display && *display) drivers.push_back(driver.name);
    }
    return drivers;
}

// Opens SDL's video on a real driver; without one says why and fails.
bool open_real_video() {
    const std::vector<const char*> drivers = video_drivers_to_try();
    std::string reason;
    for (const char* driver : drivers) {
        // Override priority is needed because SDL otherwise lets the SDL_VIDEODRIVER environment
        // variable win over a hint, and each try would use the same driver.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        // Start-up alone is not enough; the driver SDL ended up with must be a real one too.
        if (SDL_Init(SDL_INIT_VIDEO) == 0 && real_video_driver(SDL_GetCurrentVideoDriver()))
            return true;
        // Keeps the first failure, from the driver preferred most, and reads it before SDL_Quit.
        if (reason.empty()) reason = SDL_GetError();
        SDL_Quit();
    }
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    // With no driver to try there was no attempt, and so no SDL reason to print.
    if (!drivers.empty())
        std::fprintf(stderr, "lumenora: cannot open a window: %s\n", reason.c_str());
    return false;
}

} // namespace

std::unique_ptr<WindowPlatform> make_sdl_platform(int screen_width, int screen_height) {
    // On success SDL stays running and the new object's destructor shuts it down; on failure
    // open_real_video has already done so.
    if (!open_real_video()) return nullptr;
    return std::make_unique<SdlPlatform>(screen_width, screen_height);
}
