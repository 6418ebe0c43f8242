// The five sections of the CD: each catalog and the items it names.
#include "art.h"
#include "avi.h"
#include "generate.h"
#include "gif.h"
#include "palette.h"
#include "sounds.h"

#include <QBuffer>
#include <QImageWriter>

#include <stdexcept>
#include <vector>

namespace mkcd {

namespace {

// The literals in this file are UTF-8, so text passes through here before Qt or toCp1252 handles
// it. Going through fromUtf8 keeps accents, dashes and kana as single characters instead of loose
// bytes.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Encodes into memory first and hands the finished bytes to the CdTree in one write, so a failed
// encoding throws before anything is written under that path. The path serves both as the
// destination and in the error message.
void writeJpg(const CdTree& cd, const std::string& path, const QImage& image, int quality = 88) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // JPEG stores no alpha channel, so the picture is converted to opaque 32-bit colour before
    // encoding. The conversion works on a copy; the caller's image stays as it was and can be
    // reused, as the gallery pictures are.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        throw std::runtime_error("JPEG encoding failed for " + path);
    // The view points into bytes without copying, so it holds only while that array lives and is
    // not resized.
    cd.write(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// For pictures that go out as GIF, which allows at most 256 colours in a table. The palette is
// built from this one picture, passed as a span of length one, and the error-diffusion dithering
// hides the steps between the colours that remain.
void writeGifPicture(const CdTree& cd, const std::string& path, const QImage& image) {
    const auto palette = buildPalette(std::span(&image, 1), 256);
    cd.write(path, encodeGif(quantize(image, palette, Dither::Diffuse)));
}

// A catalog line is "title=target"; a heading has no target.
struct Entry {
    const char* title;
    // Null marks a heading. Otherwise the target is a path with backslashes, counted from the
    // section's own folder: CAPITULO\CAP1.HTM in EMANGA.INI is the file written as
    // EMANGA\CAPITULO\CAP1.HTM. Renaming a file therefore means changing both its write call and
    // its catalog line.
    const char* target;
};

// Writes the entries in the order given, which puts a heading above the titles it introduces. The
// entry with "Portada" and "SITIO\INDEX.HTM" becomes the line Portada=SITIO\INDEX.HTM, ended by CR
// LF like the others. Unlike htmlBytes, this has no fallback: a character that toCp1252 rejects
// stops the build with its exception, so titles must stay within Windows-1252.
void writeCatalog(const CdTree& cd, const std::string& path, std::initializer_list<Entry> entries) {
    std::string text;
    for (const Entry& e : entries) {
        text += toCp1252(u(e.title));
        // The test is for a null pointer, not for an empty string: an empty target would still
        // produce the equals sign. The "*" of the unfinished fourth chapter takes this branch too
        // and is written as its target.
        if (e.target) text += "=" + toCp1252(u(e.target));
        text += "\r\n";
    }
    cd.write(path, text);
}

// Pages are Windows-1252, as the CD's texts are; characters beyond it, such as the kana of
// the Japanese lessons, go in as numeric references.
std::string htmlBytes(const QString& html) {
    // Converts one UTF-16 unit at a time, so that a single foreign character does not spoil the
    // whole page. That suits the kana and the macron vowels, which take one unit each; a character
    // needing two units would be split into two references.
    std::string out;
    for (QChar c : html) {
        try {
            // The conversion itself is the test of whether the character exists in Windows-1252: a
            // runtime_error from it means no, and the handler writes the reference instead.
            out += toCp1252(QString(c));
        } catch (const std::runtime_error&) {
            // The reference carries the decimal code: お is U+304A and becomes &#12362;, and the ō
            // of arigatō is U+014D and becomes &#333;. The reference is plain ASCII, so it fits
            // the declared charset.
            out += "&#" + std::to_string(c.unicode()) + ";";
        }
    }
    // The templates in this file break lines with a bare \n; line ends are converted once here,
    // after the text is complete, so page builders need not care about them.
    return withCrLf(out);
}

// The charset declared here has to agree with the encoding done in htmlBytes, or a browser would
// misread the accents. Title, style and body are inserted unchanged, so callers must hand over
// text that is already valid HTML, with entities such as &amp; written out.
QString page(const QString& title, const QString& style, const QString& body) {
    return u("<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
             "charset=windows-1252\">\n<TITLE>") +
           title + u("</TITLE>\n<STYLE TYPE=\"text/css\">\n") + style +
           u("</STYLE>\n</HEAD>\n<BODY>\n") + body + u("\n</BODY>\n</HTML>\n");
}

// The route for the HTML pages: page puts the document together as Unicode text, htmlBytes turns
// it into Windows-1252 with CR LF, and the CdTree stores the bytes. Text files and catalogs take
// other routes and have no numeric references.
void writePage(const CdTree& cd, const std::string& path, const QString& title,
               const QString& style, const QString& body) {
    cd.write(path, htmlBytes(page(title, style, body)));
}

// ---------------------------------------------------------------------------------------
// EMANGA: the comic of Kira and Tobi.

const char* kComicStyle =
    "BODY { background: #fffdf4; color: #231c26; font-family: 'Comic Sans MS', 'Comic Neue', "
    "sans-serif; font-size: 15px; margin: 14px 22px; }\n"
    "H1 { color: #7a2f9c; font-size: 24px; margin: 4px 0 10px 0; }\n"
    "H2 { color: #d2691e; font-size: 18px; }\n"
    "P { line-height: 1.45; }\n"
    "IMG.tira { border: 3px solid #231c26; }\n"
    ".nav { background: #f3e3ff; padding: 6px 10px; border-radius: 8px; }\n"
    "A { color: #7a2f9c; font-weight: bold; }\n";

// Writes the catalog, then the chapters, drawings and extras it names. The one exception is the
// film: its entry is listed here, but the AVI comes from writeMovie, which is reached through
// writeMovies, so both must run for that entry to have its file.
void writeEmanga(const CdTree& cd) {
    writeCatalog(cd, "EMANGA\\EMANGA.INI",
                 {{"— Historietas de Kira y Tobi —", nullptr},
                  {"Capítulo 1: El despertar", "CAPITULO\\CAP1.HTM"},
                  {"Capítulo 2: La señal misteriosa", "CAPITULO\\CAP2.HTM"},
                  {"Capítulo 3: Rumbo a la Luna", "CAPITULO\\CAP3.HTM"},
                  {"— Ilustraciones —", nullptr},
                  {"Kira en la cabina", "DIBUJOS\\KIRA.JPG"},
                  {"Tobi, el robot", "DIBUJOS\\TOBI.GIF"},
                  {"La ciudad de noche", "DIBUJOS\\CIUDAD.JPG"},
                  {"Cartel de la serie", "DIBUJOS\\CARTEL.GIF"},
                  {"— Animación —", nullptr},
                  {"¡Tobi baila! (vídeo)", "VIDEO\\TOBIBAIL.AVI"},
                  {"— Extras —", nullptr},
                  {"Los personajes", "EXTRAS\\PERSONAJ.HTM"},
                  {"Cómo dibujar ojos de manga", "EXTRAS\\OJOS.HTM"},
                  {"Capítulo 4: muy pronto...", "*"}});

    // The title is used three times on a chapter's page: as document title, heading and
    // alternative text of the strip. The catalog above repeats it by hand, so a changed title has
    // to be changed in both places.
    struct Chapter {
        const char* title;
        const char* text;
    };
    const Chapter chapters[] = {
        {"Capítulo 1: El despertar",
         "<P>Es medianoche y la cabina KY-1 duerme en su hangar. Kira se ha quedado dormida "
         "sobre el panel de mandos, con el manual abierto por la página de las luces.</P>\n"
         "<P>De pronto Tobi, su robot, la despierta: todas las luces se han encendido a la vez. "
         "Nadie ha tocado el interruptor de potencia... ¿Qué estará pasando?</P>"},
        {"Capítulo 2: La señal misteriosa",
         "<P>En el monitor aparece una onda que sube y baja sin parar. Tobi conecta su antena a "
         "la cabina y empieza a descifrarla, bip a bip.</P>\n"
         "<P>Cuando por fin termina, sus ojos brillan como nunca: la señal es un mensaje, ¡y "
         "viene de la Luna!</P>"},
        {"Capítulo 3: Rumbo a la Luna",
         "<P>Kira tira de la palanca y la cabina despega. El viaje es corto, pero las estrellas "
         "nunca habían estado tan cerca.</P>\n"
         "<P>En la superficie gris les espera una sorpresa: un pequeño habitante de la Luna que "
         "solo quería tener amigos con quienes hablar.</P>"},
    };
    // Index i counts from 0, while files and strips count from 1. The limit 3, the test i < 2
    // below, the chapters array and the catalog all assume three chapters, so adding one means
    // changing them together.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        writeJpg(cd, "EMANGA\\CAPITULO\\CAP" + n + ".JPG", art::comicStrip(i + 1));
        QString nav = u("<P CLASS=\"nav\">");
        // Because files are numbered i + 1, the previous chapter's number is i itself and the next
        // one's is i + 2. For i = 1, which is CAP2.HTM, the links go to CAP1.HTM and CAP3.HTM. The
        // first page gets no backward link, and the last shows "Continuará..." in place of a
        // forward one.
        if (i > 0) nav += u("<A HREF=\"CAP%1.HTM\">&laquo; Capítulo anterior</A> &nbsp; ").arg(i);
        if (i < 2)
            nav += u("<A HREF=\"CAP%1.HTM\">Capítulo siguiente &raquo;</A>").arg(i + 2);
        else
            nav += u("Continuará...");
        nav += u("</P>");
        // The strip is named without a folder because the JPEG was written beside the page. Its
        // width and height are fixed in the markup, and a browser scales the picture to them, so
        // they should follow art::comicStrip if its size changes.
        writePage(cd, "EMANGA\\CAPITULO\\CAP" + n + ".HTM", u(chapters[i].title), u(kComicStyle),
                  u("<H1>") + u(chapters[i].title) + u("</H1>\n<IMG CLASS=\"tira\" SRC=\"CAP") +
                      QString::fromStdString(n) + u(".JPG\" WIDTH=\"520\" HEIGHT=\"220\" ALT=\"") +
                      u(chapters[i].title) + u("\">\n") + u(chapters[i].text) + u("\n") + nav);
    }

    writeJpg(cd, "EMANGA\\DIBUJOS\\KIRA.JPG", art::kiraPortrait());
    writeGifPicture(cd, "EMANGA\\DIBUJOS\\TOBI.GIF", art::tobiPicture());
    writeJpg(cd, "EMANGA\\DIBUJOS\\CIUDAD.JPG", art::cityNight());
    writeGifPicture(cd, "EMANGA\\DIBUJOS\\CARTEL.GIF", art::poster());

    // Shows the drawings from the DIBUJOS folder instead of storing second copies, hence the ../
    // in the sources. Links inside pages use forward slashes, as URLs do, while CdTree paths use
    // backslashes.
    writePage(cd, "EMANGA\\EXTRAS\\PERSONAJ.HTM", u("Los personajes"), u(kComicStyle),
              u("<H1>Los personajes</H1>\n"
                "<TABLE CELLPADDING=\"8\"><TR><TD><IMG SRC=\"../DIBUJOS/KIRA.JPG\" WIDTH=\"200\" "
                "HEIGHT=\"150\" ALT=\"Kira\"></TD>\n<TD><H2>Kira</H2><P>Piloto de la cabina KY-1. "
                "Curiosa, valiente y un poco dormilona. Le encantan las estrellas y el chocolate "
                "caliente.</P></TD></TR>\n"
                "<TR><TD><IMG SRC=\"../DIBUJOS/TOBI.GIF\" WIDTH=\"200\" HEIGHT=\"150\" "
                "ALT=\"Tobi\"></TD>\n<TD><H2>Tobi</H2><P>Robot de a bordo. Habla en pitidos, "
                "descifra cualquier señal y baila cuando nadie lo mira.</P></TD></TR></TABLE>\n"
                "<P CLASS=\"nav\"><A HREF=\"OJOS.HTM\">Aprende a dibujar ojos de manga "
                "&raquo;</A></P>"));
    writeGifPicture(cd, "EMANGA\\EXTRAS\\OJOS.GIF", art::eyesLesson());
    writePage(cd, "EMANGA\\EXTRAS\\OJOS.HTM", u("Cómo dibujar ojos de manga"), u(kComicStyle),
              u("<H1>Cómo dibujar ojos de manga</H1>\n"
                "<IMG SRC=\"OJOS.GIF\" WIDTH=\"480\" HEIGHT=\"160\" ALT=\"Cuatro pasos\">\n"
                "<OL><LI>Dibuja un óvalo alto: los ojos de manga son grandes.</LI>\n"
                "<LI>Pinta el iris, más oscuro arriba que abajo.</LI>\n"
                "<LI>Añade la pupila, un poco por debajo del centro.</LI>\n"
                "<LI>Dos brillos blancos y la línea del párpado: ¡ya tiene vida!</LI></OL>\n"
                "<P CLASS=\"nav\"><A HREF=\"PERSONAJ.HTM\">&laquo; Los personajes</A></P>"));
}

// writeAvi takes a path on the host instead of returning bytes, so the film cannot go through
// CdTree::write as the other files do. That is why this function resolves the path and makes the
// folder itself, and why it does not depend on writeEmanga having run first.
void writeMovie(const CdTree& cd) {
    const auto path = cd.hostPath("EMANGA\\VIDEO\\TOBIBAIL.AVI");
    // Existing folders are not an error for create_directories, so a rebuild passes here; a folder
    // that cannot be made raises an exception.
    std::filesystem::create_directories(path.parent_path());
    // Small and at ten frames a second, as a CD of the time would hold it. Cinepak's encoder
    // searches hard for each frame; with every frame a key frame it tries fewer modes, which
    // keeps the build quick and costs little here, since the dance floor changes everywhere.
    MoviePlan plan;
    plan.width = 256;
    plan.height = 192;
    plan.fps = 10;
    plan.keyInterval = 1;
    // Ten frames a second for six seconds gives 60 frames. The length of the tune below is given
    // separately as 6.0 seconds, so the two must be changed together to keep picture and sound
    // equally long.
    plan.frames = plan.fps * 6;
    // The function holds a reference to plan, not a copy, so it sees the final values and is valid
    // only while this local variable exists. writeAvi is called with the same plan before it goes
    // out of scope. Setting up a plan elsewhere and returning it would leave the reference
    // dangling.
    plan.picture = [&plan](int frame) {
        return art::tobiDance(frame, plan.fps, plan.frames, QSize(plan.width, plan.height));
    };
    plan.sound = cabinTune(6.0).pcm16();
    writeAvi(path, plan);
}

// ---------------------------------------------------------------------------------------
// WEBS: a small site whose pages link to each other.

const char* kSiteStyle =
    "BODY { background: #0e1a2e; color: #e6dcc4; font-family: Verdana, 'DejaVu Sans', sans-serif; "
    "font-size: 13px; margin: 10px 18px; }\n"
    "H1 { color: #ffb347; font-size: 20px; }\n"
    "A { color: #7fd8ff; } A:visited { color: #c9a0ff; }\n"
    ".menu { background: #1d3150; padding: 6px; border: 1px solid #35557f; }\n"
    ".menu A { margin-right: 12px; font-weight: bold; }\n"
    ".pie { color: #8a93a6; font-size: 11px; border-top: 1px solid #35557f; margin-top: 18px; "
    "padding-top: 6px; }\n"
    "TD { vertical-align: top; }\n";

// One arg call replaces all five %1 markers, since arg fills every place that carries the lowest
// number. The prefix is put directly before the file name, so it is either empty, for pages beside
// INDEX.HTM, or a folder path ending in a slash.
QString siteMenu(const QString& prefix) {
    return u("<DIV CLASS=\"menu\"><A HREF=\"%1INDEX.HTM\">Portada</A><A HREF=\"%1EQUIPO.HTM\">"
             "Quiénes somos</A><A HREF=\"%1NOTICIAS.HTM\">Noticias</A><A HREF=\"%1GALERIA.HTM\">"
             "Galería</A><A HREF=\"%1ENLACES.HTM\">Enlaces</A></DIV>\n")
        .arg(prefix);
}

// Gives the pages of SITIO their common frame of banner, menu, heading and footer; the result is
// the body passed on to writePage. The prefix is filled in before the body is appended, so a
// percent sign in the body is never taken for a marker.
QString sitePage(const QString& heading, const QString& body, const QString& prefix = QString()) {
    return u("<IMG SRC=\"%1IMG/BANNER.GIF\" WIDTH=\"520\" HEIGHT=\"80\" ALT=\"La Cabina\">\n")
               .arg(prefix) +
           siteMenu(prefix) + u("<H1>") + heading + u("</H1>\n") + body +
           u("\n<P CLASS=\"pie\">La Cabina &middot; hecho con cariño en el hangar 7 &middot; "
             "1998</P>");
}

// Stores the pictures first and then the pages that show them. The order of the writes does not
// matter for the links, but the names do: pages refer to files by relative path, and nothing here
// checks that a link has a target.
void writeWebs(const CdTree& cd) {
    writeCatalog(cd, "WEBS\\WEBS.INI",
                 {{"— Nuestro sitio web —", nullptr},
                  {"Portada", "SITIO\\INDEX.HTM"},
                  {"Quiénes somos", "SITIO\\EQUIPO.HTM"},
                  {"Noticias", "SITIO\\NOTICIAS.HTM"},
                  {"Galería de imágenes", "SITIO\\GALERIA.HTM"},
                  {"Enlaces", "SITIO\\ENLACES.HTM"},
                  {"— Páginas amigas —", nullptr},
                  {"El club de astronomía", "AMIGOS\\ASTRO.HTM"},
                  {"La página de Tobi", "AMIGOS\\TOBI.HTM"}});

    writeGifPicture(cd, "WEBS\\SITIO\\IMG\\BANNER.GIF", art::banner(u("La Cabina")));
    writeJpg(cd, "WEBS\\SITIO\\IMG\\KIRA.JPG", art::avatar(0));
    writeGifPicture(cd, "WEBS\\SITIO\\IMG\\TOBI.GIF", art::avatar(1));
    // The pictures are drawn once and kept, because each is used twice below: in full and as a
    // thumbnail. The array's order is the order in the gallery, and its length must match the
    // loop's limit of 6.
    const QImage gallery[] = {art::sunsetGrid(),  art::aurora(),         art::cityNight(),
                              art::phyllotaxis(), art::robotPortrait(1), art::oceanLighthouse()};
    QString cells;
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        writeJpg(cd, "WEBS\\SITIO\\IMG\\G" + n.toStdString() + ".JPG", gallery[i], 85);
        // The P after the number marks the thumbnail: picture 1 gives G1.JPG and G1P.JPG. It is
        // scaled to exactly 160 by 120, the size in the image tag, whatever the shape of the
        // original, so that the table cells line up.
        writeJpg(cd, "WEBS\\SITIO\\IMG\\G" + n.toStdString() + "P.JPG",
                 gallery[i].scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85);
        cells += u("<TD><A HREF=\"IMG/G%1.JPG\"><IMG SRC=\"IMG/G%1P.JPG\" WIDTH=\"160\" "
                   "HEIGHT=\"120\" BORDER=\"0\" ALT=\"Imagen %1\"></A></TD>")
                     .arg(n);
        // Ends the first table row after three of the six pictures. Only the break between rows is
        // written here; the opening and closing row tags come from the gallery page that wraps
        // these cells, and the two halves must stay in step.
        if (i == 2) cells += u("</TR>\n<TR>");
    }
    // Reduced to the 200 by 150 that the news page gives in its image tag, so the browser has
    // nothing to rescale.
    writeJpg(
        cd, "WEBS\\SITIO\\IMG\\NOTICIA.JPG",
        art::orbitWallpaper().scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    const QString style = u(kSiteStyle);
    writePage(cd, "WEBS\\SITIO\\INDEX.HTM", u("La Cabina: portada"), style,
              sitePage(u("¡Bienvenidos a La Cabina!"),
                       u("<TABLE><TR><TD><P>Somos un grupo de amigos a los que nos gustan las "
                         "naves, los robots y los cómics. En estas páginas contamos lo que "
                         "hacemos en el hangar 7.</P>\n<P>Empieza por <A HREF=\"EQUIPO.HTM\">"
                         "quiénes somos</A>, mira las <A HREF=\"NOTICIAS.HTM\">últimas "
                         "noticias</A> o pasea por la <A HREF=\"GALERIA.HTM\">galería</A>.</P>"
                         "</TD><TD><IMG SRC=\"IMG/TOBI.GIF\" WIDTH=\"120\" HEIGHT=\"120\" "
                         "ALT=\"Tobi saluda\"></TD></TR></TABLE>")));
    writePage(cd, "WEBS\\SITIO\\EQUIPO.HTM", u("La Cabina: quiénes somos"), style,
              sitePage(u("Quiénes somos"),
                       u("<TABLE CELLPADDING=\"6\"><TR><TD><IMG SRC=\"IMG/KIRA.JPG\" "
                         "WIDTH=\"120\" HEIGHT=\"120\" ALT=\"Kira\"></TD><TD><B>Kira</B><BR>"
                         "Piloto y dibujante. Escribe las historias de EMANGA.</TD></TR>\n"
                         "<TR><TD><IMG SRC=\"IMG/TOBI.GIF\" WIDTH=\"120\" HEIGHT=\"120\" "
                         "ALT=\"Tobi\"></TD><TD><B>Tobi</B><BR>Robot, técnico de sonido y "
                         "bailarín. Tiene <A HREF=\"../AMIGOS/TOBI.HTM\">su propia página</A>."
                         "</TD></TR></TABLE>")));
    writePage(cd, "WEBS\\SITIO\\NOTICIAS.HTM", u("La Cabina: noticias"), style,
              sitePage(u("Noticias"),
                       u("<TABLE><TR><TD><IMG SRC=\"IMG/NOTICIA.JPG\" WIDTH=\"200\" "
                         "HEIGHT=\"150\" ALT=\"Planeta\"></TD><TD>\n"
                         "<P><B>12 de abril.</B> ¡Ya está listo nuestro CD! Trae la cabina, "
                         "historietas, música y un curso de japonés.</P>\n"
                         "<P><B>3 de marzo.</B> Tobi ha aprendido a bailar. Hay pruebas en "
                         "vídeo en la sección EMANGA.</P>\n"
                         "<P><B>14 de febrero.</B> El club de astronomía nos invitó a mirar "
                         "Saturno. <A HREF=\"../AMIGOS/ASTRO.HTM\">Visita su página</A>.</P>"
                         "</TD></TR></TABLE>")));
    writePage(cd, "WEBS\\SITIO\\GALERIA.HTM", u("La Cabina: galería"), style,
              sitePage(u("Galería de imágenes"),
                       u("<P>Pulsa una imagen para verla en grande; vuelve con la flecha de "
                         "SUBIR.</P>\n<TABLE CELLPADDING=\"4\"><TR>") +
                           cells + u("</TR></TABLE>")));
    writePage(
        cd, "WEBS\\SITIO\\ENLACES.HTM", u("La Cabina: enlaces"), style,
        sitePage(u("Enlaces"), u("<UL><LI><A HREF=\"../AMIGOS/ASTRO.HTM\">Club de astronomía Las "
                                 "Siete Hermanas</A>: noches de telescopio y charlas.</LI>\n"
                                 "<LI><A HREF=\"../AMIGOS/TOBI.HTM\">La página de Tobi</A>: "
                                 "bip, bup, bip.</LI>\n<LI><A HREF=\"INDEX.HTM\">Volver a la "
                                 "portada</A></LI></UL>")));

    writeJpg(cd, "WEBS\\AMIGOS\\AURORA.JPG", art::aurora());
    // The two AMIGOS pages are meant to look like other people's sites, so they bypass sitePage
    // and bring their own styles. Without the common menu, the link at the foot is the page's way
    // back to SITIO.
    writePage(cd, "WEBS\\AMIGOS\\ASTRO.HTM", u("Club de astronomía Las Siete Hermanas"),
              u("BODY { background: #05070f; color: #d8e4ff; font-family: Georgia, 'DejaVu Serif', "
                "serif; margin: 14px 22px; }\nH1 { color: #9fc4ff; }\nA { color: #ffd27f; }\n"),
              u("<H1>Club de astronomía Las Siete Hermanas</H1>\n"
                "<IMG SRC=\"AURORA.JPG\" WIDTH=\"480\" HEIGHT=\"360\" ALT=\"Aurora\">\n"
                "<P>Nos reunimos el primer sábado de cada mes, si el cielo lo permite. Trae "
                "ropa de abrigo y ganas de mirar hacia arriba.</P>\n"
                "<P><A HREF=\"../SITIO/ENLACES.HTM\">&laquo; Volver a La Cabina</A></P>"));
    writeGifPicture(cd, "WEBS\\AMIGOS\\TOBI.GIF", art::tobiPicture());
    writePage(cd, "WEBS\\AMIGOS\\TOBI.HTM", u("La página de Tobi"),
              u("BODY { background: #fff3c4; color: #3a2a10; font-family: 'Courier New', "
                "'DejaVu Sans Mono', monospace; margin: 14px 22px; }\nH1 { color: #c8501e; }\n"
                "A { color: #1e6ec8; }\n"),
              u("<H1>BIP. SOY TOBI.</H1>\n<IMG SRC=\"TOBI.GIF\" WIDTH=\"320\" HEIGHT=\"240\" "
                "ALT=\"Tobi\">\n<P>BIP BUP. ME GUSTA: BAILAR, LAS TUERCAS BRILLANTES, "
                "KIRA.</P>\n<P>NO ME GUSTA: LA LLUVIA. BUP.</P>\n"
                "<P><A HREF=\"../SITIO/INDEX.HTM\">VOLVER A LA CABINA</A></P>"));
}

// ---------------------------------------------------------------------------------------
// SAM (the cabin's TOCALA): documents the desktop opens with its own programs.

void writeSam(const CdTree& cd, const QImage& cabinPicture) {
    writeCatalog(cd, "SAM\\SAM.INI",
                 {{"— Para leer —", nullptr},
                  {"Léeme: el CD paso a paso", "LEEME.TXT"},
                  {"Guía de la cabina (página web)", "GUIA.HTM"},
                  {"— Para mirar —", nullptr},
                  {"Fondo de escritorio: Órbita", "FONDOS\\ORBITA.JPG"},
                  {"— Para escuchar —", nullptr},
                  {"La canción de la cabina", "MUSICA\\CABINA.WAV"}});
    // The steps name the cabin's controls in words, as GUIA.HTM does below. If a control changes
    // its label or its use, both texts have to be corrected.
    cd.write("SAM\\LEEME.TXT",
             utf8Document(u("KYREL - el CD paso a paso\n"
                            "=========================\n\n"
                            "1. Enciende la cabina con el interruptor de POTENCIA, a la "
                            "izquierda.\n"
                            "2. Espera a que se iluminen las cinco secciones.\n"
                            "3. Elige una sección con los botones SUBIR y BAJAR: la bola "
                            "se coloca a su lado.\n"
                            "4. Tira de la palanca ABRIR para ver lo que contiene.\n"
                            "5. En el menú, elige un título y vuelve a tirar de la "
                            "palanca.\n"
                            "6. Para salir, apaga la cabina con el mismo interruptor.\n\n"
                            "Pulsa F12 en cualquier momento para ver los créditos.\n\n"
                            "¡Que lo disfrutes!\n")));
    // The reduction is to the 480 by 360 stated in the page's image tag and ignores the
    // proportions of the source, so a picture that is not 4:3 would come out distorted.
    writeJpg(cd, "SAM\\GUIA.JPG",
             cabinPicture.scaled(480, 360, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    writePage(cd, "SAM\\GUIA.HTM", u("Guía de la cabina"),
              u("BODY { background: #1a2130; color: #e8e0c8; font-family: Verdana, 'DejaVu Sans', "
                "sans-serif; font-size: 13px; margin: 16px 26px; }\nH1 { color: #ffb347; }\n"
                "DT { color: #7fd8ff; font-weight: bold; margin-top: 8px; }\n"),
              u("<H1>Guía de la cabina</H1>\n<IMG SRC=\"GUIA.JPG\" WIDTH=\"480\" HEIGHT=\"360\" "
                "ALT=\"La cabina\">\n<DL>\n"
                "<DT>POTENCIA</DT><DD>Enciende y apaga la cabina.</DD>\n"
                "<DT>SUBIR y BAJAR</DT><DD>Mueven la bola entre las cinco secciones.</DD>\n"
                "<DT>ABRIR</DT><DD>La palanca abre la sección elegida y, en el menú, el "
                "título elegido.</DD>\n"
                "<DT>E-MAIL</DT><DD>Escríbenos desde el menú de cualquier sección.</DD>\n"
                "<DT>SENSOR</DT><DD>El ojo de la cabina. A veces parpadea; prueba a "
                "tocarlo.</DD>\n"
                "<DT>TIEMPO</DT><DD>El reloj cuenta cuánto llevas a bordo.</DD>\n</DL>"));
    writeJpg(cd, "SAM\\FONDOS\\ORBITA.JPG", art::orbitWallpaper(), 90);
    // The same generator provides the film's sound, there for six seconds and here for eight. Here
    // the samples are wrapped as a WAV in memory, so the file can go through the CdTree like the
    // others.
    cd.write("SAM\\MUSICA\\CABINA.WAV", encodeWav(cabinTune(8.0).pcm16()));
}

// ---------------------------------------------------------------------------------------
// ART: folders of pictures, stepped through in the viewer.

void writeArt(const CdTree& cd) {
    writeCatalog(cd, "ART\\ART.INI",
                 {{"— Galerías —", nullptr},
                  {"Paisajes del futuro", "PAISAJES"},
                  {"Geometría en color", "GEOMETRI"},
                  {"Retratos de robots", "ROBOTS"},
                  {"Una sola obra: Amanecer", "UNICA"},
                  {"Cuaderno de bocetos", "BOCETOS"}});
    // Extensions in both cases and one four-letter one, as pictures come from many hands.
    writeJpg(cd, "ART\\PAISAJES\\OCASO.JPG", art::sunsetGrid());
    writeJpg(cd, "ART\\PAISAJES\\AURORA.jpg", art::aurora());
    writeJpg(cd, "ART\\PAISAJES\\DESIERTO.JPEG", art::desertMoons());
    writeGifPicture(cd, "ART\\PAISAJES\\FARO.GIF", art::oceanLighthouse());
    writeGifPicture(cd, "ART\\GEOMETRI\\ESPIRAL.gif", art::phyllotaxis());
    writeJpg(cd, "ART\\GEOMETRI\\MOSAICO.JPG", art::truchetMosaic());
    writeJpg(cd, "ART\\GEOMETRI\\CIRCULOS.jpg", art::bauhausCircles());
    // Robots are drawn from 0 but named from 1, so art::robotPortrait(1), which also appears in
    // the WEBS gallery, is ROBOT2.JPG here.
    for (int i = 0; i < 3; ++i)
        writeJpg(cd, "ART\\ROBOTS\\ROBOT" + std::to_string(i + 1) + ".JPG", art::robotPortrait(i));
    writeJpg(cd, "ART\\UNICA\\AMANECER.JPG", art::sunrise());
    // The numbers cross over: sketch 0 is BOCETO1.GIF, while sketch 1 is the older BOCETO0.GIF in
    // the subfolder. This folder thus holds a picture, a subfolder and a text file side by side,
    // and the notes mention VIEJOS by name, so renaming that subfolder means editing them.
    writeGifPicture(cd, "ART\\BOCETOS\\BOCETO1.GIF", art::sketch(0));
    writeGifPicture(cd, "ART\\BOCETOS\\VIEJOS\\BOCETO0.GIF", art::sketch(1));
    cd.write("ART\\BOCETOS\\NOTAS.TXT",
             utf8Document(u("Cuaderno de bocetos\n-------------------\n\n"
                            "Aquí nació Tobi. El primer boceto tenía los brazos demasiado "
                            "cortos; en la carpeta VIEJOS está la cabeza que descartamos.\n\n"
                            "Ideas pendientes:\n"
                            "- una gorra para Kira\n"
                            "- luces de colores en la antena de Tobi\n"
                            "- ¿un gato espacial?\n")));
}

// ---------------------------------------------------------------------------------------
// JAPONES: a short course, as pages and as plain text.

const char* kLessonStyle =
    "BODY { background: #fbf6ea; color: #2b2320; font-family: Georgia, 'DejaVu Serif', serif; "
    "font-size: 15px; margin: 16px 28px; }\n"
    "H1 { color: #b22222; border-bottom: 2px solid #b22222; }\n"
    "TABLE { border-collapse: collapse; }\n"
    "TD, TH { border: 1px solid #d8c8a8; padding: 5px 10px; }\n"
    "TH { background: #f0e2c4; }\n"
    ".jp { font-size: 22px; }\n"
    "A { color: #b22222; }\n";

// One vocabulary line as UTF-8 literals, converted by u when it is used. Keeping the words apart
// from their layout lets kGreetings feed both the HTML table and the plain text of lesson 1, so a
// correction reaches both.
struct Word {
    const char* kana;
    const char* romaji;
    const char* meaning;
};

const Word kGreetings[] = {
    {"おはよう", "ohayō", "buenos días"},
    {"こんにちは", "konnichiwa", "hola, buenas tardes"},
    {"こんばんは", "konbanwa", "buenas noches (al llegar)"},
    {"ありがとう", "arigatō", "gracias"},
    {"はじめまして", "hajimemashite", "encantado de conocerte"},
    {"さようなら", "sayōnara", "adiós"},
    {"またね", "mata ne", "¡hasta luego!"},
    {"おやすみ", "oyasumi", "buenas noches (al acostarse)"},
};

const Word kNumbers[] = {
    {"いち", "ichi", "uno"},   {"に", "ni", "dos"},       {"さん", "san", "tres"},
    {"よん", "yon", "cuatro"}, {"ご", "go", "cinco"},     {"ろく", "roku", "seis"},
    {"なな", "nana", "siete"}, {"はち", "hachi", "ocho"}, {"きゅう", "kyū", "nueve"},
    {"じゅう", "jū", "diez"},
};

// Builds the header and one row for each word; an empty span would give a table with only its
// header. The three values go into a single arg call, which fills the markers in one pass, so a
// percent sign inside a word would not be mistaken for a later marker. The kana stay Unicode here
// and become references only in htmlBytes.
QString wordTable(std::span<const Word> words) {
    QString rows = u("<TABLE><TR><TH>Japonés</TH><TH>Se lee</TH><TH>Significa</TH></TR>\n");
    for (const Word& w : words)
        rows += u("<TR><TD CLASS=\"jp\">%1</TD><TD>%2</TD><TD>%3</TD></TR>\n")
                    .arg(u(w.kana), u(w.romaji), u(w.meaning));
    return rows + u("</TABLE>");
}

// The plain-text counterpart of wordTable. The reading is padded to 14 characters so that the
// meanings keep a steady distance from the start of the readings: "ohayō" gets nine spaces and
// "hajimemashite", the longest of the greetings with 13, gets one. A longer reading would not be
// cut but would push its meaning to the right.
QString wordText(std::span<const Word> words) {
    QString text;
    for (const Word& w : words)
        text += u("  %1  %2  %3\n").arg(u(w.kana), u(w.romaji).leftJustified(14), u(w.meaning));
    return text;
}

// Lesson 1 is written twice, as a page and as text, from the same word list. The pages also form a
// chain: lesson 1 leads to lesson 2, that one to the hiragana table, and the table back to lesson
// 1.
void writeJapones(const CdTree& cd) {
    writeCatalog(cd, "JAPONES\\JAPONES.INI",
                 {{"— Curso de japonés —", nullptr},
                  {"Lección 1: Saludos (página)", "CURSO\\LECCION1.HTM"},
                  {"Lección 1: Saludos (texto)", "CURSO\\LECCION1.TXT"},
                  {"Lección 2: Los números", "CURSO\\LECCION2.HTM"},
                  {"Tabla de hiragana", "CURSO\\KANA.HTM"},
                  {"Vocabulario de la cabina", "VOCABUL.TXT"}});
    const QString style = u(kLessonStyle);
    writePage(cd, "JAPONES\\CURSO\\LECCION1.HTM", u("Lección 1: Saludos"), style,
              u("<H1>Lección 1: Saludos</H1>\n<P>En japonés se saluda distinto según la hora "
                "del día. Estas son las palabras que más vas a oír:</P>\n") +
                  wordTable(kGreetings) +
                  u("\n<P>¿Has oído a la cabina decir <I>mata ne</I> al despedirse? Ahora ya "
                    "sabes lo que significa.</P>\n<P><A HREF=\"LECCION2.HTM\">Lección 2: Los "
                    "números &raquo;</A></P>"));
    // A text file has no numeric references to fall back on, as a page has, so the kana must be
    // stored as real characters. That is why this goes through utf8Document and not through the
    // Windows-1252 conversion.
    cd.write("JAPONES\\CURSO\\LECCION1.TXT",
             utf8Document(u("Lección 1: Saludos\n==================\n\n"
                            "En japonés se saluda distinto según la hora del día.\n\n") +
                          wordText(kGreetings) + u("\nTruco: la u de arigatō casi no se oye.\n")));
    writePage(cd, "JAPONES\\CURSO\\LECCION2.HTM", u("Lección 2: Los números"), style,
              u("<H1>Lección 2: Los números</H1>\n<P>Del uno al diez. El cuatro y el siete "
                "tienen otra forma (<I>shi</I>, <I>shichi</I>), pero estas son las más "
                "seguras:</P>\n") +
                  wordTable(kNumbers) +
                  u("\n<P><A HREF=\"LECCION1.HTM\">&laquo; Lección 1</A> &nbsp; "
                    "<A HREF=\"KANA.HTM\">Tabla de hiragana &raquo;</A></P>"));
    // The hiragana table, row by row; the ya and wa rows have gaps.
    struct Kana {
        // Both pointers default to null, so an empty {} in the table below is a gap. The loop
        // tests only kana, so an entry must have both strings or neither.
        const char* kana = nullptr;
        const char* romaji = nullptr;
    };
    // Ten rows of five columns in the order a, i, u, e, o. The position gives the vowel, so gaps
    // must be written out: in the last row, wa stands first and wo fifth, with three empty entries
    // between them.
    const Kana table5[10][5] = {
        {{"あ", "a"}, {"い", "i"}, {"う", "u"}, {"え", "e"}, {"お", "o"}},
        {{"か", "ka"}, {"き", "ki"}, {"く", "ku"}, {"け", "ke"}, {"こ", "ko"}},
        {{"さ", "sa"}, {"し", "shi"}, {"す", "su"}, {"せ", "se"}, {"そ", "so"}},
        {{"た", "ta"}, {"ち", "chi"}, {"つ", "tsu"}, {"て", "te"}, {"と", "to"}},
        {{"な", "na"}, {"に", "ni"}, {"ぬ", "nu"}, {"ね", "ne"}, {"の", "no"}},
        {{"は", "ha"}, {"ひ", "hi"}, {"ふ", "fu"}, {"へ", "he"}, {"ほ", "ho"}},
        {{"ま", "ma"}, {"み", "mi"}, {"む", "mu"}, {"め", "me"}, {"も", "mo"}},
        {{"や", "ya"}, {}, {"ゆ", "yu"}, {}, {"よ", "yo"}},
        {{"ら", "ra"}, {"り", "ri"}, {"る", "ru"}, {"れ", "re"}, {"ろ", "ro"}},
        {{"わ", "wa"}, {}, {}, {}, {"を", "wo"}},
    };
    QString table = u("<TABLE>\n");
    for (const auto& row : table5) {
        table += u("<TR>");
        // A gap still produces an empty cell. Leaving it out would shift the rest of the row to
        // the left: yu would land in the i column instead of the u column.
        for (const Kana& k : row)
            table += k.kana ? u("<TD ALIGN=\"CENTER\"><SPAN CLASS=\"jp\">%1</SPAN><BR>%2</TD>")
                                  .arg(u(k.kana), u(k.romaji))
                            : u("<TD></TD>");
        table += u("</TR>\n");
    }
    // The lone ん belongs to no vowel column, so it is added by hand after the loop. Its cell plus
    // an empty one spanning four makes up the same five columns as the other rows.
    table += u("<TR><TD ALIGN=\"CENTER\"><SPAN CLASS=\"jp\">ん</SPAN><BR>n</TD>"
               "<TD COLSPAN=\"4\"></TD></TR>\n</TABLE>");
    writePage(cd, "JAPONES\\CURSO\\KANA.HTM", u("Tabla de hiragana"), style,
              u("<H1>Tabla de hiragana</H1>\n<P>Cada signo es una sílaba. Léela por filas: "
                "a, i, u, e, o.</P>\n") +
                  table + u("\n<P><A HREF=\"LECCION1.HTM\">&laquo; Lección 1</A></P>"));
    // These columns are aligned by hand, with a kana counted as two columns wide: ロボット takes eight
    // and is followed by four spaces, め takes two and is followed by ten, so the reading starts
    // twelve columns after the word in both. New lines should keep to that count.
    cd.write("JAPONES\\VOCABUL.TXT",
             utf8Document(u("Vocabulario de la cabina\n========================\n\n"
                            "  ひかり      hikari     luz\n"
                            "  ボタン      botan      botón\n"
                            "  ロボット    robotto    robot\n"
                            "  つき        tsuki      luna\n"
                            "  ほし        hoshi      estrella\n"
                            "  とけい      tokei      reloj\n"
                            "  め          me         ojo\n"
                            "  またね      mata ne    ¡hasta luego!\n")));
}

} // namespace

// Writes the five sections one after another. They share no state besides the CdTree, and each
// stays within its own top folder, so their order is free. The film is left out: call writeMovies
// as well to get a complete EMANGA section.
void writeSections(const CdTree& cd, const QImage& cabinPicture) {
    writeEmanga(cd);
    writeWebs(cd);
    writeSam(cd, cabinPicture);
    writeArt(cd);
    writeJapones(cd);
}

// A separate entry point, so that a caller can choose when to do the slow video encoding, or
// repeat the rest without it. It needs only the CdTree and no result from writeSections.
void writeMovies(const CdTree& cd) {
    writeMovie(cd);
}

} // namespace mkcd
