#pragma once

namespace kres {

// Registers the screens of this library with the main window's registry:
// "TfrmOgrenci" (single instance; each use lists the students again),
// "TfrmTumOgrenciler", "TfrmOgrenciSec" and "TfrmOgrenciDonem" (the term:
// "donemid", else "secilidonem" of the main window, else "donem" as the term
// screen passes it; its branch: "donemsube", else "sube"). Done at start-up
// on its own; calling it again is harmless.
void ogrenciEkranlariniKaydet();

} // namespace kres
