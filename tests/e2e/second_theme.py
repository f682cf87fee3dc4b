# A program folder of the run's own that installs a second theme beside the sample: the program
# reads its themes only from the "Themes" folder beside itself, and the build's folder is shared
# with the other tests, which count the themes installed there.
import os
import shutil
import subprocess

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SAMPLE_MANIFEST = os.path.join(SOURCE, "resources", "themes", "sample", "theme.manifest")
SAMPLE_ASPECTS = os.path.join(SOURCE, "resources", "themes", "sample", "aspects.tsv")


def program_with_second_theme(program, folder, themebuilder, themepackage, name, canvas):
    """A copy of the program's folder in `folder` (the program hard-linked, or copied where it
    cannot be, everything else beside it linked) whose "Themes" folder holds the installed themes
    and one more: the sample's actors on the canvas colour `canvas` (RRGGBB), named `name`, with an
    id of its own, in the file `name`.kvot (a name sorting after the sample's puts its card second).
    Returns the path of the program to start."""
    shutil.rmtree(folder, ignore_errors=True)
    themes = os.path.join(folder, "Themes")
    os.makedirs(themes)
    program = os.path.abspath(program)
    installed = os.path.dirname(program)
    for entry in os.listdir(installed):
        source = os.path.join(installed, entry)
        if entry == "Themes":
            for theme in os.listdir(source):
                os.symlink(os.path.join(source, theme), os.path.join(themes, theme))
        elif entry != os.path.basename(program):
            os.symlink(source, os.path.join(folder, entry))
    copy = os.path.join(folder, os.path.basename(program))
    try:
        os.link(program, copy)
    except OSError:
        shutil.copy2(program, copy)

    work = os.path.join(folder, "second-theme")
    os.makedirs(work)
    recolour = os.path.join(work, "canvas.manifest")
    with open(recolour, "w") as f:
        f.write(f"movie background {canvas}\n")
    movie = os.path.join(work, "design.swf")
    theme = os.path.join(themes, f"{name}.kvot")
    for command in ([themebuilder, SAMPLE_MANIFEST, recolour, "-o", movie],
                    [themepackage, movie, SAMPLE_ASPECTS, "-o", theme, "--name", name, "--designer", "End-to-end run"]):
        out = subprocess.run(command, capture_output=True, text=True, timeout=300)
        if out.returncode != 0:
            raise AssertionError(f"{os.path.basename(command[0])} could not make the second theme: {out.stderr.strip()}")
    return copy
