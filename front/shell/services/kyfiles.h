#pragma once
// The pictures and sounds that the screens and the background window read by name, each with
// where it is read from. The screens take their names from here and `kyrel --check` walks
// the whole list, so a file a screen reads is a file the check looks at.

namespace kyfiles {

enum class TWhere {
    Stored,  // a hot image's stored path, found by its file name in the program's BMP folder
    Program, // the BMP folder beside the program
    Bmp,     // the content's picture folder
    Snd,     // the content's sound folder
};
enum class TKind { Bmp, Gif, Wav };

struct TScreenFile {
    TWhere where;
    const char* name;
    TKind kind;
};

inline constexpr TScreenFile CabinaL{TWhere::Stored, "c:\\kyrel\\bmp\\cabinal.bmp", TKind::Bmp};
inline constexpr TScreenFile CabinaH{TWhere::Stored, "c:\\kyrel\\bmp\\cabinah.bmp", TKind::Bmp};
inline constexpr TScreenFile MenuL{TWhere::Stored, "c:\\kyrel\\bmp\\menul.bmp", TKind::Bmp};
inline constexpr TScreenFile MenuH{TWhere::Stored, "c:\\kyrel\\bmp\\menuh.bmp", TKind::Bmp};
inline constexpr TScreenFile SalirL{TWhere::Stored, "c:\\kyrel\\bmp\\salirl.bmp", TKind::Bmp};
inline constexpr TScreenFile SalirH{TWhere::Stored, "c:\\kyrel\\bmp\\salirh.bmp", TKind::Bmp};
inline constexpr TScreenFile VisorL{TWhere::Stored, "c:\\kyrel\\bmp\\visorl.bmp", TKind::Bmp};
inline constexpr TScreenFile VisorH{TWhere::Stored, "c:\\kyrel\\bmp\\visorh.bmp", TKind::Bmp};
inline constexpr TScreenFile Bola{TWhere::Program, "BOLA.GIF", TKind::Gif};
inline constexpr TScreenFile Temas{TWhere::Program, "TEMAS.GIF", TKind::Gif};
inline constexpr TScreenFile Logo{TWhere::Program, "LOGO.BMP", TKind::Bmp};
inline constexpr TScreenFile Marco{TWhere::Bmp, "MARCO.BMP", TKind::Bmp};
inline constexpr TScreenFile Marco2{TWhere::Bmp, "MARCO2.BMP", TKind::Bmp};
inline constexpr TScreenFile Negro{TWhere::Bmp, "NEGRO.BMP", TKind::Bmp};
inline constexpr TScreenFile CabinaOn{TWhere::Bmp, "CABINAL.BMP", TKind::Bmp};
inline constexpr TScreenFile Flecha{TWhere::Bmp, "FLECHA.BMP", TKind::Bmp};
inline constexpr TScreenFile Palanca{TWhere::Snd, "PALANCA.WAV", TKind::Wav};
inline constexpr TScreenFile Boton{TWhere::Snd, "BOTON.WAV", TKind::Wav};
inline constexpr TScreenFile Letras{TWhere::Snd, "LETRAS.WAV", TKind::Wav};
inline constexpr TScreenFile Fallo{TWhere::Snd, "FALLO.WAV", TKind::Wav};
inline constexpr TScreenFile Matane{TWhere::Snd, "MATANE.WAV", TKind::Wav};

inline constexpr TScreenFile All[] = {
    CabinaL, CabinaH, MenuL, MenuH,    SalirL, SalirH,  VisorL, VisorH, Bola,  Temas,  Logo,
    Marco,   Marco2,  Negro, CabinaOn, Flecha, Palanca, Boton,  Letras, Fallo, Matane,
};

} // namespace kyfiles
