/*
 * Fuzzes the GUI's text-to-value readers and property setters. The input is split into lines, and
 * every line is fed to each standalone reader and to the spinner's read-and-format round trip in
 * three modes. The lines are then dealt out in turn to a spinner's and a style's named properties
 * before each builds itself from them. Results are summed into a volatile sink so the calls stay
 * observable.
 */
#include "tk2v/gui/PropertySet.h"
#include "tk2v/gui/Spinner.h"
#include "tk2v/gui/Style.h"
#include "tk2v/gui/Widget.h"

#include <bit>
#include <cstdint>
#include <string>

// Input: property texts, one a line. Every reader of property values reads each line, the spinner's
// number readers read it in each mode, and the lines are set in turn on every property of a widget
// and a style, which then apply them.

namespace {

void readAll(const std::string& text) {
    volatile u32 sink = 0;
    // Read numbers go into the sink by their bits: a conversion of a float out of range would be a
    // fault of this target, not of the readers.
    sink = sink + u32(GUI::ParseInt(text)) + GUI::ParseBool(text) + std::bit_cast<u32>(GUI::ParseFloat(text));
    // Struct and out-parameter readers are folded in as well; only one field of each result (r.w,
    // x, colors[3], y through ColorByte) is added to the sink.
    const aRect r = GUI::ParseRect(text);
    f32 x = 0, y = 0;
    GUI::ParsePoint(text, x, y);
    u32 colors[4];
    GUI::ParseColor4(text, colors);
    u32 key = 0, modifiers = 0;
    GUI::ParseHotkey(text, key, modifiers);
    sink = sink + r.w + std::bit_cast<u32>(x) + GUI::ParseColor(text) + colors[3] +
           u32(GUI::ParseHorizontalAlign(text)) + u32(GUI::ParseVerticalAlign(text)) + key + modifiers +
           u32(GUI::Style::ParseDrawType(text)) + GUI::ColorByte(y);
    std::wstring wide;
    for (unsigned char c : text)
        wide += wchar_t(c < 0x80 ? c : 0x400 + c);
    // Each of modes 0 to 2 reads the value and formats it back; only the formatted length enters
    // the sink.
    for (i32 mode = 0; mode < 3; ++mode)
        sink = sink + u32(GUI::Spinner::FormatNumber(GUI::Spinner::ReadValue(wide, mode), mode).size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= bound yields a final piece after a trailing newline, and one empty line for empty
    // input. So lines is never empty and the modulo below never divides by zero. For "a\n" the
    // lines are "a" and "".
    while (start <= input.size()) {
        // find gives npos on the last line, and min clamps it to the input's end.
        const size_t end = std::min(input.find('\n', start), input.size());
        lines.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : lines)
        readAll(line);

    GUI::Spinner widget("spinner");
    GUI::Style style;
    const char* const widgetProperties[] = {"AreaRect",
                                            "Region",
                                            "Visible",
                                            "Enabled",
                                            "Static",
                                            "MouseAutoRepeat",
                                            "AutoRepeatRate",
                                            "AutoRepeatDelay",
                                            "FadeInTime",
                                            "FadeOutTime",
                                            "SoundMove",
                                            "SoundClick",
                                            "Parent",
                                            "Font",
                                            "FontSize",
                                            "Text",
                                            "Alpha",
                                            "InheritsAlpha",
                                            "AlwaysOnTop",
                                            "RiseOnClick",
                                            "NotifyRender",
                                            "MultiClick",
                                            "MultiClickTime",
                                            "HorizontalAlign",
                                            "VerticalAlign",
                                            "Modal",
                                            "Cursor",
                                            "ClipByParent",
                                            "Tag",
                                            "Hotkey",
                                            "Minimum",
                                            "Maximum",
                                            "Value",
                                            "Step",
                                            "InputMode"};
    const char* const styleProperties[] = {"FillType",  "AutoSlice",  "EdgeGlobal",  "Image",    "TopLeft",
                                           "TopRight",  "BottomLeft", "BottomRight", "Left",     "Top",
                                           "Right",     "Bottom",     "Interior",    "EdgeLeft", "EdgeTop",
                                           "EdgeRight", "EdgeBottom"};
    size_t i = 0;
    for (const char* name : widgetProperties)
        widget.Set(name, lines[i++ % lines.size()]);
    for (const char* name : styleProperties)
        style.Set(name, lines[i++ % lines.size()]);
    // All values are set before MakeFromScript applies them. The spinner is then initialized,
    // incremented once with empty event args and advanced by a quarter second.
    widget.MakeFromScript();
    widget.Initialize();
    widget.Increment(GUI::EventArgs());
    widget.Update(0.25f);
    style.MakeFromScript();
    return 0;
}
