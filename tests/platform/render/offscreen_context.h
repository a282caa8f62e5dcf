// A GL context with no display, for render tests and the render benchmark: SDL's offscreen
// video driver (EGL), an OpenGL 3.3 core request (Mesa gives 4.5 core on llvmpipe).
#pragma once
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace render_test {

class OffscreenContext {
public:
    // False with `error` saying why no context could be made. `gles` asks for OpenGL ES 3.0
    // (what phones and browsers have) instead of desktop OpenGL 3.3 core.
    bool Open(int width, int height, std::string& error, bool gles = false) {
        // Tests never open a real window, whatever the environment says.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video (offscreen driver): ") + SDL_GetError();
            return false;
        }
        videoUp_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error = std::string("SDL window: ") + SDL_GetError();
            Close();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("GL context: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        return true;
    }

    void Close() {
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp_ = false;
    }

    ~OffscreenContext() { Close(); }

    bool isOpen() const { return context_ != nullptr; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
};

}  // namespace render_test
