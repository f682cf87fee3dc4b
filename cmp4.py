import sys,re,subprocess
def load(f):
    out=subprocess.run(['callgrind_annotate','--threshold=99.9',f],capture_output=True,text=True).stdout
    d={}
    for l in out.splitlines():
        m=re.match(r'^\s*([\d,]+)\s+(\([^)]*\)\s+)?(.*?)(\s+\[.*\])?$',l)
        if m and ':' in m.group(3):
            d[m.group(3)]=int(m.group(1).replace(',',''))
    return d
mf=load('cg-main-first.out'); mr=load('cg-main-rep.out'); bf=load(sys.argv[1]); br=load(sys.argv[2])
keys=set(mf)|set(bf)
def first(f,r,k): return f.get(k,0)-r.get(k,0)
rows=sorted(keys,key=lambda k:-abs(first(bf,br,k)-first(mf,mr,k)))
for k in rows[:22]:
    a=first(mf,mr,k); b=first(bf,br,k)
    print(f"{a/1e6:8.3f} {b/1e6:8.3f} {(b-a)/1e6:+8.3f} {k[:130]}")
