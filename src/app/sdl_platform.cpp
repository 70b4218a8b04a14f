#include "app/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "app/file_chooser_view.h"
#include "core/scene.h"

namespace {

// The Windows-style virtual-key code of an SDL key, 0 for keys not passed on.
uint32_t virtual_key(SDL_Keycode key) {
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
        return 0x0D;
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
        return 0;
    }
}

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
    void picture_changed() override { dirty_ = true; }

  private:
    void flush();
    void take_events();
    bool convert(const SDL_Event& event, WindowMessage& message);
    void handle_chooser_event(const SDL_Event& event, FileChooser& chooser,
                              const ChooserLayout& layout);

    int screen_width_;
    int screen_height_;
    SDL_Window* window_ = nullptr;
    bool dirty_ = true;
};

SdlPlatform::~SdlPlatform() {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlPlatform::screen_size(int& width, int& height) {
    width = screen_width_;
    height = screen_height_;
    SDL_DisplayMode mode;
    if ((width == 0 || height == 0) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

bool SdlPlatform::create_window(const char* title, int client_width, int client_height) {
    window_ = SDL_CreateWindow(title, 0, 0, client_width, client_height, SDL_WINDOW_SHOWN);
    if (!window_) {
        std::fprintf(stderr, "lumenora: %s\n", SDL_GetError());
        return false;
    }
    if (!image_.resize(client_width, client_height)) {
        message_box(kMemoryFailMessage, true);
        return false;
    }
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
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(image_.pixels(), image_.width(), image_.height(), 32,
                                           image_.width() * 4, SDL_PIXELFORMAT_RGB888);
    if (target && picture && SDL_BlitSurface(picture, nullptr, target, nullptr) == 0)
        SDL_UpdateWindowSurface(window_);
    if (picture) SDL_FreeSurface(picture);
}

bool SdlPlatform::convert(const SDL_Event& event, WindowMessage& message) {
    switch (event.type) {
    case SDL_KEYDOWN:
        message.kind = MessageKind::kKeyDown;
        message.key = virtual_key(event.key.keysym.sym);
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
    case SDL_QUIT:
        message.kind = MessageKind::kDestroy;
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
        return false;
    default:
        return false;
    }
}

void SdlPlatform::take_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        WindowMessage message;
        if (convert(event, message)) queue_.push_back(message);
    }
}

bool SdlPlatform::peek_message() {
    if (dirty_) flush();
    take_events();
    return !queue_.empty();
}

WindowMessage SdlPlatform::get_message() {
    while (queue_.empty()) {
        if (dirty_) flush();
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) return WindowMessage{};
        WindowMessage message;
        if (convert(event, message)) queue_.push_back(message);
    }
    const WindowMessage message = queue_.front();
    queue_.pop_front();
    return message;
}

void SdlPlatform::message_box(const char* text, bool error_icon) {
    if (dirty_) flush();
    const Uint32 flags = error_icon ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, "", text, window_) != 0) std::fprintf(stderr, "%s\n", text);
}

void SdlPlatform::pause() {
    SDL_Delay(3);
}

void SdlPlatform::handle_chooser_event(const SDL_Event& event, FileChooser& chooser,
                                       const ChooserLayout& layout) {
    switch (event.type) {
    case SDL_QUIT:
        // closing the window cancels the chooser and then ends the program
        queue_.push_back(WindowMessage{MessageKind::kDestroy, 0, 0, 0});
        chooser.cancel();
        break;
    case SDL_TEXTINPUT:
        chooser.type(event.text.text);
        break;
    case SDL_MOUSEWHEEL:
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
            chooser.move_selection(-layout.list_rows);
            break;
        case SDLK_PAGEDOWN:
            chooser.move_selection(layout.list_rows);
            break;
        case SDLK_HOME:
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
            chooser.move_selection(hit.entry - chooser.selected());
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
    if (!window_) return std::nullopt;
    std::error_code error;
    FileChooser chooser(filters, std::filesystem::current_path(error));
    const WindowImage underneath = image_;
    SDL_StartTextInput();
    while (chooser.outcome() == ChooserOutcome::kOpen) {
        const ChooserLayout layout = layout_file_chooser(image_.width(), image_.height());
        chooser.set_visible_rows(layout.list_rows);
        image_ = underneath;
        draw_file_chooser(chooser, layout, image_);
        flush();
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) break;
        handle_chooser_event(event, chooser, layout);
    }
    SDL_StopTextInput();
    image_ = underneath;
    flush();
    if (chooser.outcome() != ChooserOutcome::kChosen) return std::nullopt;
    return chooser.chosen_path();
}

} // namespace

std::unique_ptr<WindowPlatform> make_sdl_platform(int screen_width, int screen_height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "lumenora: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlPlatform>(screen_width, screen_height);
}
