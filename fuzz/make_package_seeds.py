#!/usr/bin/env python3
# Writes the seed packages of fuzz_package into fuzz/seeds/package/.
# Usage: fuzz/make_package_seeds.py [out-dir]
import zipfile, io, os, sys
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "package")
def write(name, entries, compression=zipfile.ZIP_DEFLATED):
    b = io.BytesIO()
    with zipfile.ZipFile(b, 'w', compression) as z:
        for n, d in entries:
            z.writestr(zipfile.ZipInfo(n, (1980,1,1,0,0,0)), d, compress_type=compression)
    open(os.path.join(out, name), 'wb').write(b.getvalue())
ct = b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>'
rels = b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="ppt/presentation.xml"/></Relationships>'
srels = rels.replace(b'http://schemas.openxmlformats.org/officeDocument/2006/', b'http://purl.oclc.org/ooxml/officeDocument/')
pres = b'<p:presentation xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"/>'
spres = b'<p:presentation xmlns:p="http://purl.oclc.org/ooxml/presentationml/main"/>'
write('minimal.zip', [('[Content_Types].xml', ct), ('_rels/.rels', rels), ('ppt/presentation.xml', pres)])
write('stored.zip', [('[Content_Types].xml', ct), ('ppt/', b''), ('/ppt/a.bin', b'\x89PNG\r\n\x1a\n')], zipfile.ZIP_STORED)
write('strict.zip', [('[Content_Types].xml', ct), ('_rels/.rels', srels), ('ppt/presentation.xml', spres), ('docProps/app.xml', b'<x a="http://purl.oclc.org/ooxml/officeDocument/extendedProperties"/>')])
write('empty.zip', [])
# A small zip bomb: a mebibyte of zeros deflates about a thousandfold. Its twin
# understates the size in both records, so that the data runs past it.
write('zeros.zip', [('[Content_Types].xml', ct), ('ppt/media/zeros.bin', b'\0' * (1 << 20))])
zeros = bytearray(open(os.path.join(out, 'zeros.zip'), 'rb').read())
for signature, at in ((b'PK\x03\x04', 22), (b'PK\x01\x02', 24)):
    start = zeros.rfind(signature)
    zeros[start + at:start + at + 4] = (4096).to_bytes(4, 'little')
open(os.path.join(out, 'understated.zip'), 'wb').write(bytes(zeros))
open(os.path.join(out, 'cfb.bin'), 'wb').write(bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 8)
# Texts that do not open as a package are tried as a relationships part and as
# the content types part.
def text(name, data):
    open(os.path.join(out, name), 'wb').write(data)
text('rels.xml', b'<?xml version="1.0"?>\n' + rels.replace(b'</Relationships>', b'<Relationship Id="rId7" Type="t" Target="../media/x.png"/><Relationship Id="rId2" Type="t" Target="http://e.com" TargetMode="External"/></Relationships>'))
text('rels-prefixed.xml', b'<r:Relationships xmlns:r="http://schemas.openxmlformats.org/package/2006/relationships"/>')
text('content-types.xml', ct.replace(b'</Types>', b'<Override PartName="/PPT/A.xml"/></Types>'))
