// Starts the program and times it from exec to the first picture frame that shows the logo: the
// first frame whose picture area holds a pixel that is not black (the logo fades in from black,
// so this is the frame after the first, at most one frame step late). Prints the time and the
// program's process id, and leaves the program running for the caller.
//
// Usage: startup_probe PROGRAM [ARGUMENTS...]   (DISPLAY must name an X display)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// "Velmaris・体験版" in UTF-8, as X names it (the sources are compiled to CP932 text).
constexpr const char* kTitle = "Velmaris\xE3\x83\xBB\xE4\xBD\x93\xE9\xA8\x93\xE7\x89\x88";
constexpr int kPictureHeight = 600;
constexpr double kGiveUpMs = 20000;

// <chrono> cannot be compiled to CP932 text (its unit suffixes hold a micro sign).
double NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

std::string WindowName(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

std::optional<Window> FindWindow(Display* display, Window window) {
  if (WindowName(display, window) == kTitle) return window;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(display, children[i]);
  if (children) XFree(children);
  return found;
}

// Whether the picture (the lowest 600 rows of the window) shows anything but black.
bool PictureShows(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  int top = attributes.height > kPictureHeight ? attributes.height - kPictureHeight : 0;
  XImage* image = XGetImage(display, window, 0, top, attributes.width, attributes.height - top, AllPlanes, ZPixmap);
  if (!image) return false;
  bool shows = false;
  for (int y = 0; y < image->height && !shows; y += 2)
    for (int x = 0; x < image->width && !shows; x += 2) shows = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return shows;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // windows come and go while we look

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display (run under xvfb-run)\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);

  double start = NowMs();
  pid_t pid = fork();
  if (pid == 0) {
    // The program's output goes to stderr, so that a caller reading ours does not wait for it.
    dup2(2, 1);
    execv(argv[1], argv + 1);
    std::perror("exec");
    _exit(127);
  }
  while (NowMs() - start < kGiveUpMs) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "the program ended before it showed the logo\n");
      return 1;
    }
    // Looked up anew each time: the window may be made again when its renderer is set up.
    std::optional<Window> window = FindWindow(display, DefaultRootWindow(display));
    if (window && PictureShows(display, *window)) {
      double ms = NowMs() - start;
      std::printf("first logo frame %.0f ms after exec\npid %d\n", ms, static_cast<int>(pid));
      return 0;
    }
    usleep(1000);
  }
  kill(pid, SIGTERM);
  std::fprintf(stderr, "no logo frame within %.0f s\n", kGiveUpMs / 1000);
  return 1;
}
