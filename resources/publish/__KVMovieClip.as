// The movie clip class that theme code may extend instead of MovieClip.
dynamic class __KVMovieClip extends MovieClip
{
    function __KVMovieClip()
    {
    }
}
