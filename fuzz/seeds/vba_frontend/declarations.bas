#Const DEBUG_ON = 1
#If VBA7 And Win64 Then
Private Declare PtrSafe Function GetTickCount Lib "kernel32" () As LongPtr
#ElseIf Mac Then
Private Declare Function GetTickCount Lib "libc.dylib" Alias "clock" () As Long
#Else
Private Declare Function GetTickCount Lib "kernel32" () As Long
#End If
Public Enum Colors
    Red = &HFF&
    [Dark Green] = &H8000&
End Enum
Private Type Point
    X As Single
    Cells(1 To 3, -1 To 1) As Long
    Label As String * 16
End Type
Public Event Changed(ByVal value As Long)
Property Get Value() As Variant: Value = 1: End Property
Property Let Value(ByVal v As Variant)
    RaiseEvent Changed(v)
End Property
