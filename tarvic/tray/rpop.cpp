#include "tarvic/tray/rpop.h"

#include <cmath>

#include "helpers/number_text.h"
#include "platform/number_text.h"
#include "tarvic/control_ids.h"
#include "tarvic/tray/rpop_layout.h"

using forms::Kind;
using helpers::intVal;
using helpers::val;
using namespace tray;

namespace {

constexpr int kHidden = 20000; // value holders sit where the panel never reaches

std::string elementName(const char* array, int i) { return std::string(array) + "(" + platform::decimalText(i) + ")"; }

} // namespace

Rpop::Rpop(App& a)
    : forms::Window(a.tk, "Rpop", "Rpop"), app(a),
      Label1{},
      Line{},
      Items((
          [this] {
              for (int i = 0; i < 17; ++i)
                  Label1[static_cast<std::size_t>(i)] =
                      &add(ids::Rpop_Label1_0 + i, Kind::Label, elementName("Label1", i), {30, 0, kPopWidth - 80, kRowHeight});
              for (int i = 0; i < 6; ++i)
                  Line[static_cast<std::size_t>(i)] =
                      &add(ids::Rpop_Line1 + i, Kind::Label, "Line" + platform::decimalText(i + 1), {});
          }(),
          add(ids::Rpop_Items, Kind::TextBox, "Items", {0, kHidden, 600, 285}))),
      SystemColor(add(ids::Rpop_SystemColor, Kind::TextBox, "SystemColor", {0, kHidden, 600, 285})),
      Timer1(add(ids::Rpop_Timer1, Kind::Timer, "Timer1", {})) {
    popup = true;
    clientWidth = kPopWidth;
    clientHeight = popHeight(0);
    for (std::size_t i = 0; i < CAP.size(); ++i) CAP[i] = "Label" + platform::decimalText(static_cast<int>(i));
    for (auto* l : Label1) {
        l->fontName = "ＭＳ ゴシック";
        l->fontSize = 9; // 8.75 pt, as near as whole points come
        l->centred = true;
        l->singleLine = true; // a long entry is cut, never spills into the next row
    }
    Label1[0]->setVisible(false);
    for (auto* c : {&Items, &SystemColor}) c->setVisible(false);
    Timer1.setInterval(500);
    Timer1.setTimerEnabled(true);

    for (int i = 0; i < 17; ++i) {
        Label1[static_cast<std::size_t>(i)]->onMouseMove = [this, i] { Label1_MouseMove(i); };
        Label1[static_cast<std::size_t>(i)]->onClick = [this, i] { Label1_Click(i); };
    }
    onActivate = [this] { Form_Activate(); };
    onDeactivate = [this] { Form_LostFocus(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
}

void Rpop::Form_Load() {
    setTop(-10000);
    for (int i = 1; i <= kMaxRows; ++i)
        Label1[static_cast<std::size_t>(i)]->move({30, rowTop(i), width() - 80, kRowHeight});
    for (auto* l : Label1) l->setCaption(" ");
    setTopmost(true);
}

void Rpop::Form_Activate() {
    hlrow = 0;
    const int n = clampRows(intVal(Items.text()));
    Items.setText(platform::decimalText(n));
    const Palette pal = paletteOf(intVal(SystemColor.text()));
    backColor = pal.back;
    const long lineColours[6] = {pal.light, pal.light, pal.shadow, pal.shadow, pal.darkShadow, pal.darkShadow};
    for (std::size_t i = 0; i < Line.size(); ++i) Line[i]->setBackColor(lineColours[i]);
    selBack = pal.selBack;
    selText = pal.selText;

    int px = 0, py = 0;
    auto& backend = app.tk.backend;
    backend.pointer(px, py);
    const int tx = backend.twipsPerPixelX(), ty = backend.twipsPerPixelY();
    setSize(width(), popHeight(n));
    Form_Resize();
    const Point at = placePopup(px, py, tx, ty, width(), height(), forms::twipsOf(backend.screenWidthPixels(), tx),
                                forms::twipsOf(backend.screenHeightPixels(), ty));
    setTop(at.y);
    setLeft(at.x);
    for (std::size_t i = 0; i < Label1.size(); ++i) {
        forms::Control& l = *Label1[i];
        const std::string mark = l.caption().empty() ? std::string(" ") : l.caption().substr(0, 1);
        l.setCaption(mark + CAP[i]);
        l.setBackColor(pal.back);
        l.setForeColor(pal.text);
        l.move({l.rect().left, l.rect().top, width() - 80, kRowHeight});
        // Rows beyond the count lie below the panel's edge, out of sight.
    }
    tag.clear();
}

void Rpop::Form_Resize() {
    const auto lines = frameLines(width(), height());
    const int tx = app.tk.backend.twipsPerPixelX(), ty = app.tk.backend.twipsPerPixelY();
    for (std::size_t i = 0; i < Line.size(); ++i) {
        const LineEnds& e = lines[i];
        const int thick = kLineThickness[i];
        // A line of n pixels drawn as a bar of that width, centred on its place.
        if (e.x1 == e.x2)
            Line[i]->move({e.x1 - thick * tx / 2, e.y1, thick * tx, e.y2 - e.y1});
        else
            Line[i]->move({e.x1, e.y1 - thick * ty / 2, e.x2 - e.x1, thick * ty});
    }
}

void Rpop::Label1_MouseMove(int r) {
    if (r == hlrow) return;
    const int n = intVal(Items.text());
    for (int i = 1; i <= n && i < static_cast<int>(Label1.size()); ++i) {
        Label1[static_cast<std::size_t>(i)]->setBackColor(backColor);
        Label1[static_cast<std::size_t>(i)]->setForeColor(paletteOf(intVal(SystemColor.text())).text);
    }
    Label1[static_cast<std::size_t>(r)]->setBackColor(selBack);
    Label1[static_cast<std::size_t>(r)]->setForeColor(selText);
    hlrow = r;
}

void Rpop::Label1_Click(int r) {
    if (val(Items.tag) != 0) setmark(r);
    tag = platform::decimalText(r);
    closepop();
}

void Rpop::Form_LostFocus() { closepop(); }

void Rpop::Timer1_Timer() {
    int px = 0, py = 0;
    auto& backend = app.tk.backend;
    backend.pointer(px, py);
    if (!pointerNear(px, py, left(), top(), width(), height(), backend.twipsPerPixelX(), backend.twipsPerPixelY()))
        closepop();
}

void Rpop::setmark(int row) {
    for (auto* l : Label1) l->setCaption(" ");
    Label1[static_cast<std::size_t>(row)]->setCaption(">");
}

void Rpop::closepop() { hide(); }
